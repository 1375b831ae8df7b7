#pragma once
#include "GameUtils/Scripts/Abstracts/ADataManagerObjects.h"
#include "GameUtils/Scripts/AdData.h"
#include "GameUtils/Scripts/AttributionData.h"
#include "GameUtils/Scripts/GameData.h"
#include "GameUtils/Scripts/Utils/VlJson.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// One analytics session, sent as part of AppData when it ends. Members are written in this
// order: the server reads them so.
struct SessionData {
    std::string key; // a new UUID per session
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int consent_flow_status = 0;
    int nb_start = 0; // levels started and not finished
    int nb_win = 0;
    int nb_lose = 0;
    int playtime = 0;  // ms
    int time_load = 0; // s
    int time_no_ads = 0;
    int time_ads = 0;
    int fps = 0;
    int fps_no_ads = 0;
    int fps_ads = 0;
    std::string app_tracking_status;
    std::string push_notif_status;
    std::shared_ptr<AttributionData> attribution;
    std::string bundleID;
    std::string mmp;
    std::string mediation;
    std::optional<std::string> installerName;
    std::string subplatform;
    // Event counters, text to int, in the order first counted.
    nlohmann::ordered_json events = nlohmann::ordered_json::object();
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    std::vector<AdData> ads_inapp;
    // Records left out of the lists above once they were full (the oldest go first), so a long
    // session keeps a bounded record.
    int games_dropped = 0;
    int ads_dropped = 0;
};
VELMORA_JSON_RECORD(SessionData, key, is_first, is_consent_flow_shown, consent_flow_status, nb_start, nb_win,
                    nb_lose, playtime, time_load, time_no_ads, time_ads, fps, fps_no_ads, fps_ads,
                    app_tracking_status, push_notif_status, attribution, bundleID, mmp, mediation,
                    installerName, subplatform, events, games, ads_interstitial, ads_rewarded, ads_banner,
                    ads_inapp, games_dropped, ads_dropped)

} // namespace Velmora::GameUtils
