/*
 * Carries advertisements from start-up to revenue reporting on top of one mediation service
 * object. Awake creates the service, its initialisation callback stores the SDK configuration, and
 * InitAds then sets up the formats. A show request stores the caller's callback and a pending
 * flag; the service's hidden or displayFailed callback later ends it through EndInterstitial or
 * EndRewarded, which restore time and music and answer the caller. Both full-screen formats share
 * the saved time scale, the music flag and the interstitial countdown, so only one request may be
 * pending at a time. Without a service the ready checks answer false.
 */
#include "GameUtils/Scripts/AdsManager.h"

#include "Engine/Color.h"
#include "Engine/Device/Browser.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Image.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/IAnalyticsService.h"
#include "GameUtils/Scripts/Mmp/MmpManager.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <exception>
#include <utility>

namespace Velmora::GameUtils {

namespace {

// Paid amounts below this are carried over until their sum reaches it.
constexpr double RevenueThreshold = 0.0001;
constexpr float LoadRetrySeconds = 2.0f;
constexpr const char* BannerPlacement = "MY_BANNER_PLACEMENT";

// Falls back to default settings while the root manager or its configuration is missing, so
// callers can read a setting without a null check of their own.
const VLConfig& Config() {
    static const VLConfig defaults;
    VLManager* root = BaseManager::VLMANAGER.Get();
    return root && root->vlConfig ? *root->vlConfig : defaults;
}

// Runs a caller's end callback; its exception is logged and goes no further.
template <class F> void RunCallerCallback(const char* what, F&& call) {
    // End callbacks run inside EndInterstitial and EndRewarded, before the countdown is restarted
    // there. An exception that escaped would skip that step and travel on into the mediation
    // service.
    try {
        call();
    } catch (const std::exception& e) {
        AdsManager::DebugLogError(std::string("Error during ") + what + " end callback: " + e.what());
    } catch (...) {
        AdsManager::DebugLogError(std::string("Error during ") + what + " end callback: unknown exception");
    }
}

} // namespace

void AdsManager::Fields(Engine::FieldIO& io) {
    io("iInterstitial", iInterstitial);
    io("iBanner", iBanner);
}

void AdsManager::DebugLogError(const std::string& message) {
    Engine::Log::Error("[GameUtils - Ads] " + message);
}

void AdsManager::OpenUrl(const std::string& url) {
    if (url.empty())
        DebugLogError("no privacy page address is configured");
    else
        Engine::Browser::Open(url);
}

std::string AdsManager::GetInterstitialKey() const {
    return Config().AndroidInterstitial;
}
std::string AdsManager::GetRewardedKey() const {
    return Config().AndroidRewarded;
}
std::string AdsManager::GetBannerKey() const {
    return Config().AndroidBanner;
}
std::string AdsManager::DATA_PRIVACY_URL() const {
    return Config().DataPrivacyUrl;
}

std::string AdsManager::MediationDebugState() const {
    return _service ? _service->DescribeState() : "no mediation service";
}

// Start-up --------------------------------------------------------------------------------------

void AdsManager::Awake() {
    VLManager* root = VLMANAGER.Get();
    if (!root) return;
    root->adsManager = this;
    if (iBanner) iBanner->GetNode()->SetActive(false);
    if (iInterstitial) iInterstitial->SetActive(false);
    // One non-empty key is enough to start the service, and each setup method then skips its
    // format when its own key is empty. With all three empty, _service stays null and the ready
    // checks keep answering false.
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        VLConfig::LogWarning("[Ads] not init");
        return;
    }
    InitMediation();
}

void AdsManager::InitMediation() {
    const VLConfig& config = Config();
    _service = AdsMediationServices::Create(config.AdsMediation, *GetNode());
    if (!_service) {
        Engine::Log::Warning("[GameUtils - Ads] no mediation service \"" + config.AdsMediation +
                             "\" in this build: no advertisement will show");
        return;
    }
    // activeLogs is a bit mask, so verbose depends on the AdsMediation bit alone, whatever other
    // categories are on.
    const bool verbose = (static_cast<uint32_t>(config.activeLogs) &
                          static_cast<uint32_t>(VLLogCategories::AdsMediation)) != 0;
    // The user id and the log settings go in before Initialize so that they already hold while the
    // SDK starts. The extra parameter is the inverse of the flag: verbose logging sends "false".
    _service->SetUserId(config.deviceKey());
    _service->SetVerboseLogging(verbose);
    _service->SetExtraParameter("disable_all_logs", verbose ? "false" : "true");
    // No advertisement is requested before this callback arrives. Until then the _isEnable flags
    // are false, so interstitials and rewarded advertisements report not ready and HideBanner only
    // logs a warning.
    _service->Initialize(
        [this](const SdkConfiguration& configuration) { OnSdkInitializedEvent(configuration); });
}

void AdsManager::OnSdkInitializedEvent(const SdkConfiguration& configuration) {
    // Stored before anything loads, because paid impressions read the country code from it and
    // DisplayGDPR reads the consent region.
    _sdkConfiguration = configuration;
    if (VLManager* root = VLMANAGER.Get(); root && root->mmpManager) root->mmpManager->Init();
    InitAds();
}

void AdsManager::InitAds() {
    VLManager* root = VLMANAGER.Get();
    std::optional<VLDataManager::Revenue> stored;
    // Amounts carried over from earlier runs are read before any format is set up. A paid
    // impression that came first would otherwise be saved without them and overwrite them.
    if (root && root->dataManager) stored = root->dataManager->GetGannetRevenue();
    _tooSmallRevenuesGN = stored.value_or(VLDataManager::Revenue{});
    if (Config().UseBanners) SetupBanner();
    // A negative delay switches interstitials off for the run: with an interval of -1 and no
    // override or first delay in force, _isEnableInterstitial stays false. A delay of 0 enables
    // them with no wait.
    if (GetInterstitialDelay() >= 0) SetupInterstitial();
    SetupRewarded();
}

void AdsManager::Update() {
    // The countdown uses unscaled time, so it also runs while the time scale is 0. It stops at the
    // first value at or below zero: 0.010 left minus a frame of 0.016 gives -0.006, which counts
    // as elapsed.
    if (Engine::World* world = GetWorld(); world && _delayInterstitial > 0)
        _delayInterstitial -= world->UnscaledDeltaTime();
    if (_service) _service->Update(GetWorld() ? GetWorld()->UnscaledDeltaTime() : 0.0f);
}

// Schedules one new load after a failed one; if that fails too, loadFailed calls this again, so
// attempts continue until one succeeds. A format other than Interstitial gets the rewarded key, so
// pass only the two full-screen formats. The wait is in real time and therefore not held up by a
// stopped game.
void AdsManager::LoadLater(AdFormat format) {
    const std::string unit = format == AdFormat::Interstitial ? GetInterstitialKey() : GetRewardedKey();
    StartSequence(Engine::Sequence().WaitRealtime(LoadRetrySeconds).Then([this, format, unit] {
        if (_service) _service->LoadAd(format, unit);
    }));
}

// Pacing ----------------------------------------------------------------------------------------

bool AdsManager::ShouldUseFirstInterDelay() const {
    VLManager* root = VLMANAGER.Get();
    if (!root || !root->dataManager || !root->IsFirstTimeAppLaunched()) return false;
    if (root->dataManager->GetInterstitialsNb() != 0) return false;
    const VLConfig& config = Config();
    const bool enabled =
        config.useCustomFirstInterDelay || useCustomFirstInterDelayOverride == BooleanOverride::True;
    // A configured first delay of 0 counts as not set, whereas an override of 0 is a valid delay.
    return enabled && (config.firstInterstitialDelay > 0 || customFirstInterDelayOverride >= 0);
}

// With a first delay of 60, an interval of 30 and no overrides, a first launch gets 60. Once one
// interstitial has been displayed, ShouldUseFirstInterDelay turns false and the same call gives
// 30.
float AdsManager::GetInterstitialDelay() const {
    if (ShouldUseFirstInterDelay())
        return customFirstInterDelayOverride >= 0 ? customFirstInterDelayOverride
                                                  : Config().firstInterstitialDelay;
    return delayInterstitialOverride >= 0 ? delayInterstitialOverride : Config().InterstitialInterval;
}

// The override matters only where it contradicts the configuration: False turns a configured reset
// off, True turns an unconfigured one on, and NoOverride keeps the configured value.
bool AdsManager::RewardedResetsDelay() const {
    return Config().rewardedResetDelay ? rewardedResetDelayOverride != BooleanOverride::False
                                       : rewardedResetDelayOverride == BooleanOverride::True;
}

// Game time and music ---------------------------------------------------------------------------

void AdsManager::StopGameTime() {
    Engine::World* world = GetWorld();
    // The _timeScaleSaved test keeps a second call from saving the 0 set by the first one, which
    // would leave the game frozen after the restore.
    if (!world || !Config().PauseGameDuringAd || _timeScaleSaved) return;
    _onDisplayTimeScale = world->TimeScale();
    world->SetTimeScale(0);
    _timeScaleSaved = true;
}

void AdsManager::RestoreGameTime() {
    // A request can end without having been displayed, for example on a display failure. No scale
    // was saved then, and the game's current one must stay untouched.
    if (!_timeScaleSaved) return;
    if (Engine::World* world = GetWorld()) world->SetTimeScale(_onDisplayTimeScale);
    _timeScaleSaved = false;
}

void AdsManager::PauseMusic() {
    VLManager* root = VLMANAGER.Get();
    if (root && root->soundManager) root->soundManager->PauseMusic();
    _musicPaused = true;
}

void AdsManager::UnPauseMusic() {
    // The flag ties each resume to a pause made here, so ending a request twice does not resume
    // the music twice.
    if (!_musicPaused) return;
    _musicPaused = false;
    VLManager* root = VLMANAGER.Get();
    if (root && root->soundManager) root->soundManager->UnPauseMusic();
}

// Interstitials ---------------------------------------------------------------------------------

void AdsManager::SetupInterstitial() {
    // The key is copied into the callbacks because they run long after this method has returned.
    const std::string unit = GetInterstitialKey();
    if (unit.empty()) return;
    _isEnableInterstitial = true;
    // The countdown starts here, once the SDK is ready, so the first interstitial waits for the
    // full delay counted from this point and not from the launch.
    _delayInterstitial = GetInterstitialDelay();
    AdCallbacks callbacks;
    callbacks.loadFailed = [this](const std::string&, const AdError&) { LoadLater(AdFormat::Interstitial); };
    callbacks.displayFailed = [this, unit](const std::string&, const AdError& error, const AdInfo&) {
        Engine::Log::Warning("[GameUtils - Ads] the interstitial could not be shown: " + error.message);
        _service->LoadAd(AdFormat::Interstitial, unit);
        // The player is waiting on this request: let the screen go on.
        EndInterstitial(false);
    };
    callbacks.displayed = [this](const std::string&, const AdInfo&) {
        // Time stops only now and not at the request, so the game keeps running through the delay
        // before the advertisement appears. Raising the stored count also ends the first-launch
        // delay, so the restart in EndInterstitial picks the regular interval.
        _interstitialVisible = true;
        StopGameTime();
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->InterstitialShow();
        if (root && root->dataManager) root->dataManager->IncrementInterstitialsNb();
    };
    callbacks.hidden = [this, unit](const std::string&, const AdInfo&) {
        // Either flag is enough: pending alone covers an advertisement that closes without a
        // displayed callback. EndInterstitial clears both, so a repeated hidden callback stops
        // here and neither loads again nor restarts the countdown.
        if (!_interstitialVisible && !_interstitialPending) {
            Engine::Log::Warning("[GameUtils - Ads] an interstitial closed that was not shown; ignored");
            return;
        }
        _service->LoadAd(AdFormat::Interstitial, unit);
        EndInterstitial(true);
    };
    callbacks.clicked = [](const std::string&, const AdInfo&) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->InterstitialClick();
    };
    callbacks.revenuePaid = [this](const std::string& adUnitId, const AdInfo& info) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager)
            root->analyticsManager->AddInterstitialAdData(OnAdRevenuePaidEvent(adUnitId, info));
        OnAdRevenuePaidEventAnalytics(adUnitId, info);
    };
    // Registered before the first load so that a failure of that load already reaches LoadLater.
    _service->SetCallbacks(AdFormat::Interstitial, std::move(callbacks));
    _service->LoadAd(AdFormat::Interstitial, unit);
}

// Ends a request whether the advertisement closed or failed to show. Time, music and overlay are
// restored first, so the caller's action runs in a game that is already back to normal.
void AdsManager::EndInterstitial(bool shown) {
    _interstitialVisible = false;
    RestoreGameTime();
    UnPauseMusic();
    if (iInterstitial) iInterstitial->SetActive(false);
    // The action is moved out and the pending flag cleared before the action runs, so the action
    // may itself request a new advertisement without its callback being wiped afterwards. The
    // explicit nullptr is needed because a moved-from std::function has an unspecified value.
    auto action = std::move(_aInterstitial);
    _aInterstitial = nullptr;
    const bool pending = std::exchange(_interstitialPending, false);
    if (pending && action) RunCallerCallback("interstitial", action);
    // A failed display leaves the countdown where it was, so the next request does not have to
    // wait for a full interval.
    if (shown) _delayInterstitial = GetInterstitialDelay();
}

bool AdsManager::IsInterstitialAdReady(bool ignoreDelay) const {
    VLManager* root = VLMANAGER.Get();
    // ignoreDelay lifts both the countdown and the minimum number of games, but not the other
    // conditions. A setting of 0 or less means no minimum; with 3, a player who has 2 games is
    // refused, as is any player while there is no data manager to ask.
    const bool playedEnough = ignoreDelay || Config().interstitialAfterGames <= 0 ||
                              (root && root->dataManager &&
                               root->dataManager->GetPlayerGameCount() >= Config().interstitialAfterGames);
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0 || ignoreDelay) &&
           playedEnough && !FullScreenPending() && _service &&
           _service->IsAdReady(AdFormat::Interstitial, GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool ignoreDelay) {
    if (IsInterstitialAdReady(ignoreDelay)) {
        // The default delay of -1 shows no overlay and starts the advertisement at once, 0 shows
        // the overlay and also starts at once, and a positive value keeps the overlay up for that
        // many real seconds first.
        if (iInterstitial) iInterstitial->SetActive(delay >= 0);
        PauseMusic();
        _aInterstitial = std::move(action);
        // Set before the wait begins, so FullScreenPending refuses any other full-screen request
        // during the delay as well.
        _interstitialPending = true;
        if (delay > 0)
            StartSequence(Engine::Sequence().WaitRealtime(delay).Then([this] { _ShowInterstitial(); }));
        else
            _ShowInterstitial();
        return true;
    }
    // The flag starts false and is set only on this path, which is how the first call of a run
    // always falls through. Here the action runs before the method returns, whereas an accepted
    // request runs it from EndInterstitial.
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
}

void AdsManager::_ShowInterstitial() {
    if (_service) _service->ShowAd(AdFormat::Interstitial, GetInterstitialKey());
}

// Rewarded --------------------------------------------------------------------------------------

void AdsManager::SetupRewarded() {
    const std::string unit = GetRewardedKey();
    if (unit.empty()) return;
    _isEnableRewarded = true;
    AdCallbacks callbacks;
    callbacks.rewardReceived = [this](const std::string&, const AdInfo&) {
        // The reward is only noted here; the caller hears of it when the advertisement closes. It
        // therefore has to arrive before the hidden callback, because EndRewarded clears both
        // flags.
        if (_rewardedPending)
            _finishRewarded = true;
        else
            Engine::Log::Warning(
                "[GameUtils - Ads] a reward arrived after its advertisement closed; ignored");
    };
    callbacks.hidden = [this, unit](const std::string&, const AdInfo&) {
        // As with interstitials, a close with neither flag set belongs to a request that has
        // already ended, and acting on it would load once more and could restart the countdown.
        if (!_rewardedVisible && !_rewardedPending) {
            Engine::Log::Warning(
                "[GameUtils - Ads] a rewarded advertisement closed that was not shown; ignored");
            return;
        }
        _service->LoadAd(AdFormat::Rewarded, unit);
        EndRewarded(true);
    };
    callbacks.loadFailed = [this](const std::string&, const AdError&) { LoadLater(AdFormat::Rewarded); };
    callbacks.displayFailed = [this, unit](const std::string&, const AdError& error, const AdInfo&) {
        Engine::Log::Warning("[GameUtils - Ads] the rewarded advertisement could not be shown: " +
                             error.message);
        // The failed advertisement is replaced before the caller is told, so the next one is
        // already requested when the callback runs.
        _service->LoadAd(AdFormat::Rewarded, unit);
        EndRewarded(false);
    };
    callbacks.displayed = [this](const std::string&, const AdInfo&) {
        _rewardedVisible = true;
        StopGameTime();
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->RewardedShow();
        if (root && root->dataManager) root->dataManager->IncrementRewardedsNb();
    };
    callbacks.clicked = [](const std::string&, const AdInfo&) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->RewardedClick();
    };
    callbacks.revenuePaid = [this](const std::string& adUnitId, const AdInfo& info) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager)
            root->analyticsManager->AddRewardedAdData(OnAdRevenuePaidEvent(adUnitId, info));
        OnAdRevenuePaidEventAnalytics(adUnitId, info);
    };
    _service->SetCallbacks(AdFormat::Rewarded, std::move(callbacks));
    _service->LoadAd(AdFormat::Rewarded, unit);
}

void AdsManager::EndRewarded(bool shown) {
    _rewardedVisible = false;
    RestoreGameTime();
    UnPauseMusic();
    auto callback = std::move(_aRewarded);
    _aRewarded = nullptr;
    const bool pending = std::exchange(_rewardedPending, false);
    // The reward counts only if the advertisement was also closed normally. Closing early gives
    // shown true with no reward noted, and a display failure gives shown false; both answer false.
    // The note is cleared so that it cannot carry over to the next request.
    const bool earned = shown && _finishRewarded;
    _finishRewarded = false;
    if (pending && callback) RunCallerCallback("rewarded", [&] { callback(earned); });
    // A rewarded advertisement can push the next interstitial back, but not while the first-launch
    // delay applies: that countdown keeps running from where it is.
    if (shown && RewardedResetsDelay() && !ShouldUseFirstInterDelay())
        _delayInterstitial = GetInterstitialDelay();
}

bool AdsManager::IsRewardedAdReady() const {
    return _isEnableRewarded && _service && _service->IsAdReady(AdFormat::Rewarded, GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
    if (!callback) {
        DebugLogError("ShowRewarded needs a callback");
        return false;
    }
    // One full-screen request at a time: a second one would take the first one's place.
    if (FullScreenPending() || !IsRewardedAdReady()) {
        callback(false);
        return false;
    }
    // The callback, the pending flag and the cleared reward note are in place before ShowAd, so a
    // service callback that arrives during that call already finds a complete request.
    _aRewarded = std::move(callback);
    _rewardedPending = true;
    PauseMusic();
    _finishRewarded = false;
    _service->ShowAd(AdFormat::Rewarded, GetRewardedKey());
    return true;
}

// Banner ----------------------------------------------------------------------------------------

void AdsManager::SetupBanner() {
    SetBannerTransparency();
    if (iBanner)
        iBanner->color =
            Config().TransparentBannerBackground ? Engine::Color{0, 0, 0, 0} : Engine::Color::White();
    const std::string unit = GetBannerKey();
    if (unit.empty()) return;
    // Must be set before the HideBanner call at the end of this method, which refuses to act while
    // the flag is false.
    _isEnableBanner = true;
    _service->CreateBanner(unit);
    _service->SetBannerPlacement(unit, BannerPlacement);
    AdCallbacks callbacks;
    callbacks.clicked = [](const std::string&, const AdInfo&) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->BannerClick();
    };
    // A banner counts as shown each time one loads, because no displayed callback is registered
    // for this format.
    callbacks.loaded = [](const std::string&, const AdInfo&) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager) root->analyticsManager->BannerShow();
    };
    callbacks.revenuePaid = [this](const std::string& adUnitId, const AdInfo& info) {
        VLManager* root = VLMANAGER.Get();
        if (root && root->analyticsManager)
            root->analyticsManager->AddBannerAdData(OnAdRevenuePaidEvent(adUnitId, info));
        OnAdRevenuePaidEventAnalytics(adUnitId, info);
    };
    _service->SetCallbacks(AdFormat::Banner, std::move(callbacks));
    if (Config().UseBanners) HideBanner(false);
}

// Works out the backdrop colour by the same rule as RewardedResetsDelay: a clear configuration
// becomes white only with False, and a white one becomes clear only with True.
void AdsManager::SetBannerTransparency() {
    if (!iBanner) return;
    const bool configClear = Config().TransparentBannerBackground;
    const bool clear = configClear ? _bannerTransparencyOverride != BooleanOverride::False
                                   : _bannerTransparencyOverride == BooleanOverride::True;
    iBanner->color = clear ? Engine::Color{0, 0, 0, 0} : Engine::Color::White();
}

void AdsManager::bannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    SetBannerTransparency();
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        VLConfig::LogWarning("[Ads] not init");
        return;
    }
    if (hide)
        _service->HideBanner(GetBannerKey());
    else
        _service->ShowBanner(GetBannerKey());
    // The backdrop follows the banner, so no empty strip stays behind once the banner is hidden.
    if (iBanner) iBanner->GetNode()->SetActive(!hide);
}

// Revenue ---------------------------------------------------------------------------------------

AdData AdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) const {
    AdData data;
    // The record holds the amount as a float; OnAdRevenuePaidEventAnalytics adds up the original
    // double, so small sums do not lose precision here.
    data.revenue = static_cast<float>(adInfo.revenue);
    if (_sdkConfiguration) data.country_code = _sdkConfiguration->countryCode;
    data.network_name = adInfo.networkName;
    data.ad_unit_id = adInfo.adUnitIdentifier;
    data.network_placement = adInfo.networkPlacement;
    data.placement = adInfo.placement;
    data.creative_id = adInfo.creativeIdentifier;
    return data;
}

void AdsManager::OnAdRevenuePaidEventAnalytics(const std::string&, const AdInfo& adInfo) {
    // Small amounts are collected separately for each combination of format, network and country,
    // so a reported sum never mixes networks.
    const std::string key =
        adInfo.format + adInfo.networkName + (_sdkConfiguration ? _sdkConfiguration->countryCode : "");
    double revenue = adInfo.revenue;
    VLManager* root = VLMANAGER.Get();
    auto persist = [&] {
        if (root && root->dataManager) root->dataManager->SetGannetRevenue(_tooSmallRevenuesGN);
    };
    // With 0.00006 paid twice for one key, the first amount is stored and nothing is logged. The
    // second makes 0.00012, which reaches the threshold, so the entry is erased and 0.00012 is
    // logged as one event.
    if (auto it = _tooSmallRevenuesGN.find(key); it != _tooSmallRevenuesGN.end()) {
        revenue += it->second;
        if (revenue < RevenueThreshold) {
            it->second = revenue;
            persist();
            return;
        }
        _tooSmallRevenuesGN.erase(it);
    } else if (revenue < RevenueThreshold) {
        _tooSmallRevenuesGN[key] = revenue;
        persist();
        return;
    }
    IAnalyticsService::Current().LogEvent("ad_impression", {{"ad_platform", _service ? _service->Name() : ""},
                                                            {"ad_source", adInfo.networkName},
                                                            {"ad_unit_name", adInfo.adUnitIdentifier},
                                                            {"ad_format", adInfo.format},
                                                            {"value", revenue},
                                                            {"currency", std::string("USD")}});
    // Saved after a report too: an erased entry left in the stored copy would be loaded by InitAds
    // in the next run and counted again.
    persist();
}

// Consent ---------------------------------------------------------------------------------------

void AdsManager::DisplayGDPR() {
    const std::string url = DATA_PRIVACY_URL();
    // The region is known only after the SDK has initialised. Before that, as without a service,
    // the player gets the privacy page.
    if (_service && _sdkConfiguration &&
        _sdkConfiguration->consentFlowUserGeography == ConsentGeography::Gdpr) {
        // The address is captured by value because the form may answer after this method has
        // returned.
        _service->ShowConsentFormForExistingUser([url](std::optional<AdError> error) {
            if (!error) return;
            Engine::Log::Warning("[GameUtils - Ads] the consent form failed: " + error->message);
            OpenUrl(url);
        });
        return;
    }
    OpenUrl(url);
}

} // namespace Velmora::GameUtils
