#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/AdData.h"
#include "GameUtils/Scripts/GameData.h"

#include <map>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// One analytics session: the level records and their counters.
struct SessionData {
    int nb_start = 0; // levels started and not finished
    int nb_win = 0;
    int nb_lose = 0;
    std::map<std::string, int> events; // event counters
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
};
inline void to_json(nlohmann::ordered_json& j, const SessionData& s) {
    j = nlohmann::ordered_json{{"nb_start", s.nb_start},
                               {"nb_win", s.nb_win},
                               {"nb_lose", s.nb_lose},
                               {"events", s.events},
                               {"games", s.games},
                               {"ads_interstitial", s.ads_interstitial},
                               {"ads_rewarded", s.ads_rewarded},
                               {"ads_banner", s.ads_banner}};
}

} // namespace Velmora::GameUtils
