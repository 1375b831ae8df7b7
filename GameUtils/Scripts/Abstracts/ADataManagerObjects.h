#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManager.h"

#include <nlohmann/json.hpp>

// Objects are coded with nlohmann::ordered_json so a record's fields keep their declaration order in the
// stored text. T needs to_json(nlohmann::ordered_json&, const T&) and from_json(const
// nlohmann::ordered_json&, T&); standard containers have them, and VELMORA_JSON_RECORD writes them for a
// plain struct:
//
//     struct SavedUnit { int id; int level; };
//     VELMORA_JSON_RECORD(SavedUnit, id, level)   // at namespace scope, next to the struct
//
// (nlohmann's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE binds to nlohmann::json only in the installed version.)
#define VELMORA_JSON_RECORD(Type, ...)                                                                       \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                        \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) {            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                           \
    }

namespace Velmora {

template <typename T> std::optional<T> ADataManager::GetObject(std::string_view key, std::string_view value) {
    const auto json = nlohmann::ordered_json::parse(GetString(key, value));
    if (json.is_null()) return std::nullopt;
    return json.get<T>();
}

template <typename T> void ADataManager::SetObject(std::string_view key, const T& value) {
    SetString(key, nlohmann::ordered_json(value).dump());
}

} // namespace Velmora
