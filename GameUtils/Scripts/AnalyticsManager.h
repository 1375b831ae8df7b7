#pragma once
#include "GameUtils/Scripts/AppData.h"
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/SessionOutbox.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Velmora::GameUtils {

// Measures each play session (levels, load time, frame rates with and without a full-screen
// advertisement, event counters, paid impressions) and sends it as one JSON record when the
// application is paused or quits. Records go through the durable outbox, so a session whose
// upload fails is kept and sent later.
class AnalyticsManager : public BaseManager {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    static inline bool SHOW_DEBUG = false;
    static constexpr int TIME_LOAD_NB = 10;
    // Names of the services behind the tool kit, as the record reports them.
    static constexpr const char* MMP_NAME = "LOCAL";
    static constexpr const char* MEDIATION_NAME = "HOUSE";
    static constexpr const char* SUBPLATFORM = "Google";

    // The bounded wait for uploads at quit (seconds); what is not sent stays in the outbox.
    float quitUploadWait = 1;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // A record still open is measured up to now and stays "START"; then a new one opens.
    void OnGameStarted(int level = 1);
    // Closes the open record with data (JSON text) and "WIN" or "LOSE"; nothing when none is open.
    void OnGameFinished(bool win, const std::string& data);

    void AddEvent(const std::string& key, int amount = 1);
    // key 0 to 63 counts "custom_event_" + key; any other key logs an error.
    void AddCustomEvent(int key, int amount = 1);
    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }
    void InappAdShow() { AddEvent("inapp_show"); }
    void InappAdClick() { AddEvent("inapp_click"); }
    void AddInterstitialAdData(const AdData& adData) { GetSession().ads_interstitial.push_back(adData); }
    void AddRewardedAdData(const AdData& adData) { GetSession().ads_rewarded.push_back(adData); }
    void AddBannerAdData(const AdData& adData) { GetSession().ads_banner.push_back(adData); }
    void AddInappAdAdData(const AdData& adData) { GetSession().ads_inapp.push_back(adData); }

    // The attribution service's record, which every session refers to (set by its manager).
    void SetAttribution(std::shared_ptr<AttributionData> attribution) {
        _attribution = std::move(attribution);
    }

    // The open session, opening one when none is open.
    SessionData& GetSession();
    void SessionStart();
    // Completes the open session, stores it in the outbox and sends it; nothing when none is open.
    void SessionEnd();
    // Stores the open session as it stands now in the outbox, unsent while it stays open; its
    // final record replaces it. Done at each level's end.
    void Checkpoint();
    std::string GetAppJson() const;
    std::string GetSessionJson();
    const AppData& GetAppData() const { return _appData; }
    const SessionOutbox& Outbox() const { return _outbox; }

    static std::string GetMMP();
    // Milliseconds of game time since t, truncated.
    static int GetPlaytime(float t);
    int GetFps() const;
    int GetFpsNoAds() const;
    int GetFpsAds() const;
    // Frames over seconds, rounded half to even from the single-precision quotient; 0 when
    // either is 0.
    static int FrameRate(int frames, float seconds);
    // round() as the record uses it: half to even, in double precision.
    static int Round(double value);
    static std::string GetUrlEmpty(const std::string& action);
    // "DebugSession " + the session's JSON, when SHOW_DEBUG.
    void DebugSession();

private:
    void FillAppData();
    // Fills the open session's end-of-session fields as of now.
    void CompleteSession();
    bool AdOnScreen() const;

    bool _onStart = false;
    AppData _appData;
    std::optional<size_t> _gameD; // index of the open record in the session's games
    float _gamePlaytime = 0;
    float _sessionPlaytime = 0;
    float _timeLoad = 0;
    int _timeNb = 0;
    float _fpsNoAdsTime = 0;
    int _fpsNoAdsNb = 0;
    float _fpsAdsTime = 0;
    int _fpsAdsNb = 0;
    // While the application is paused, and for the frame that spans the pause, frames are not
    // counted: a desktop keeps drawing while minimised, a phone does not.
    bool _paused = false;
    bool _skipFrame = false;
    std::shared_ptr<AttributionData> _attribution = std::make_shared<AttributionData>();
    SessionOutbox _outbox;
};

} // namespace Velmora::GameUtils
