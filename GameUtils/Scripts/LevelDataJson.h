/*
 * Passes a finished level's data on as a callback that makes the JSON text only when called.
 */
#pragma once
#include "GameUtils/Scripts/VLManager.h"

#include <nlohmann/json.hpp>

namespace Velmora::GameUtils {

// Numbers other than bool are kept out: an int argument cannot match this template.
template <class T>
requires(!std::is_arithmetic_v<T> ||
         std::is_same_v<T, bool>) void VLManager::OnGameFinished(bool levelComplete, const T& data) {
    _OnGameFinished(levelComplete, [&data] { return nlohmann::ordered_json(data).dump(); });
}

} // namespace Velmora::GameUtils
