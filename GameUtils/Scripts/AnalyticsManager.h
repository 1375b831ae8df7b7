#pragma once
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/SessionData.h"

#include <optional>
#include <string>

namespace Velmora::GameUtils {

// The analytics session's level records: one GameData per level played, opened by the level's
// start and closed by its end.
class AnalyticsManager : public BaseManager {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    static inline bool SHOW_DEBUG = false;

    void Awake() override;

    // A record still open is measured up to now and stays "START"; then a new one opens.
    void OnGameStarted(int level = 1);
    // Closes the open record with data (JSON text) and "WIN" or "LOSE"; nothing when none is open.
    void OnGameFinished(bool win, const std::string& data);

    // Adds amount to the session's counter key.
    void AddEvent(const std::string& key, int amount = 1);
    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }
    // One paid impression of each kind.
    void AddInterstitialAdData(const AdData& adData);
    void AddRewardedAdData(const AdData& adData);
    void AddBannerAdData(const AdData& adData);

    // The open session, opening one when none is open.
    SessionData& GetSession();
    std::string GetSessionJson();
    // Milliseconds of game time since t, truncated.
    static int GetPlaytime(float t);
    // "DebugSession " + the session's JSON, when SHOW_DEBUG.
    void DebugSession();

private:
    std::optional<SessionData> _session;
    std::optional<size_t> _gameD; // index of the open record in the session's games
    float _gamePlaytime = 0;
};

} // namespace Velmora::GameUtils
