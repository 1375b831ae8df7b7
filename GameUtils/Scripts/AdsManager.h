#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/AdData.h"
#include "GameUtils/Scripts/Ads/AdsMediationService.h"
#include "GameUtils/Scripts/BaseManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Velmora::GameUtils {

// Forces a configuration switch on or off, or leaves it to the configuration.
enum class BooleanOverride : int32_t { NoOverride = 0, True = 1, False = 2 };

// Interstitial, rewarded and banner advertisements through the mediation service the
// configuration names. Paces interstitials with a countdown on real time, stops game time and
// music while a full-screen advertisement shows, counts watched advertisements and reports
// shows, clicks and paid impressions to analytics.
//
// Every request resolves exactly once: an interstitial's action runs once and a rewarded
// callback gets one answer, whatever the service does (a display failure ends the request, a
// second hidden callback or a reward after it is ignored, and a time scale is only restored
// when one was saved).
class AdsManager : public BaseManager {
    ENGINE_COMPONENT(AdsManager)
public:
    // Full-screen overlay shown while an interstitial is about to show.
    Engine::Ref<Engine::Node> iInterstitial;
    // Backdrop behind the banner, shown while the banner is.
    Engine::Ref<Engine::Image> iBanner;

    // A rewarded / an interstitial advertisement is on screen (displayed and not yet hidden).
    bool _rewardedVisible = false;
    bool _interstitialVisible = false;

    // Debug screen settings: a value of 0 or more replaces the configured one.
    float delayInterstitialOverride = -1;
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
    BooleanOverride useCustomFirstInterDelayOverride = BooleanOverride::NoOverride;
    float customFirstInterDelayOverride = -1;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    // Shows an interstitial when one is ready and runs action once it has closed; otherwise
    // runs action at once. True when an advertisement starts. The first call of a run never
    // shows one.
    bool ShowInterstitial(std::function<void()> action = nullptr, float delay = -1.0f,
                          bool ignoreDelay = false);
    // Shows a rewarded advertisement when one is ready; callback later gets, once, whether the
    // reward was earned before it closed. With none ready, callback gets false before this
    // returns false. Virtual so tests of the game can answer in its place.
    virtual bool ShowRewarded(std::function<void(bool)> callback);

    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
    bool IsInterstitialAdReady(bool ignoreDelay = false) const;
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    void HideBanner(bool hide);
    bool IsBannerSetUp() const { return _isEnableBanner; }
    // The consent form inside the consent region; elsewhere, or when the form fails, the
    // privacy page in the system's browser.
    void DisplayGDPR();

    float GetInterstitialDelay() const;
    bool ShouldUseFirstInterDelay() const;
    void ResetInterstitialDelay() { _delayInterstitial = GetInterstitialDelay(); }
    float delayInterstitial() const { return _delayInterstitial; }
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    void bannerTransparencyOverride(BooleanOverride value);
    static std::string GetAppTrackingStatus() { return ""; }
    static void DebugLogError(const std::string& message);

    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;
    std::string DATA_PRIVACY_URL() const;

    // The service in use (null when none is linked) and its state for the debug screen.
    AdsMediationService* MediationService() const { return _service.get(); }
    // The back key: taken by a full-screen advertisement on screen (see AdsMediationService::Back).
    bool Back() { return _service && _service->Back(); }
    std::string MediationDebugState() const;

    // Builds the analytics record of a paid impression.
    AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) const;
    // Reports a paid impression to the analytics service, carrying amounts below 0.0001 over.
    void OnAdRevenuePaidEventAnalytics(const std::string& adUnitId, const AdInfo& adInfo);

private:
    void InitMediation();
    void OnSdkInitializedEvent(const SdkConfiguration& configuration);
    void InitAds();
    void SetupInterstitial();
    void SetupRewarded();
    void SetupBanner();
    void SetBannerTransparency();
    void _ShowInterstitial();
    void LoadLater(AdFormat format);
    void StopGameTime();
    void RestoreGameTime();
    void PauseMusic();
    void UnPauseMusic();
    // Ends the pending interstitial / rewarded request (closed, or failed to show).
    void EndInterstitial(bool shown);
    void EndRewarded(bool shown);
    bool FullScreenPending() const { return _interstitialPending || _rewardedPending; }
    bool RewardedResetsDelay() const;
    static void OpenUrl(const std::string& url);

    std::function<void(bool)> _aRewarded;
    std::function<void()> _aInterstitial;
    bool _finishRewarded = false;
    float _delayInterstitial = 0;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _canDisplayInterstitial = false;
    std::optional<SdkConfiguration> _sdkConfiguration;
    float _onDisplayTimeScale = 0;
    std::map<std::string, double> _tooSmallRevenuesGN;

    std::unique_ptr<AdsMediationService> _service;
    // A request asked the service to show and has not resolved yet.
    bool _interstitialPending = false;
    bool _rewardedPending = false;
    bool _timeScaleSaved = false;
    bool _musicPaused = false;
};

} // namespace Velmora::GameUtils
