#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"

#include <string>

namespace Velmora::GameUtils {

// One level played in an analytics session.
struct GameData {
    int level = 0;
    // The JSON text given at the level's end, carried as a string.
    std::string data = "{}";
    // "START" while open, then "WIN" or "LOSE".
    std::string status = "START";
    int playtime = 0; // ms
};
VELMORA_JSON_RECORD(GameData, level, data, status, playtime)

} // namespace Velmora::GameUtils
