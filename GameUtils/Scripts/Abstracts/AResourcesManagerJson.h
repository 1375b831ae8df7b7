/*
 * Parses a text resource into a T and falls back to T{} when the file is missing or its JSON is
 * malformed or does not fit; the first goes to the resource log, the others to the error log.
 */
#pragma once
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"

#include <nlohmann/json.hpp>

namespace Velmora {

template <class T> T AResourcesManager::LoadJson(const std::string& file) {
    auto text = Engine::Resources::LoadText(file);
    if (!text) {
        DebugLog("[JSON]: " + file + " not found !");
        return T{};
    }
    try {
        return nlohmann::ordered_json::parse(text->Text()).get<T>();
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error(std::string("[GameUtils - Ressource Loader] [JSON]: ") + file +
                           " unreadable: " + e.what());
        return T{};
    }
}

} // namespace Velmora
