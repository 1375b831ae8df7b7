#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/GameData.h"

#include <vector>

namespace Velmora::GameUtils {

// One analytics session: the level records and their counters.
struct SessionData {
    int nb_start = 0; // levels started and not finished
    int nb_win = 0;
    int nb_lose = 0;
    std::vector<GameData> games;
};
VELMORA_JSON_RECORD(SessionData, nb_start, nb_win, nb_lose, games)

} // namespace Velmora::GameUtils
