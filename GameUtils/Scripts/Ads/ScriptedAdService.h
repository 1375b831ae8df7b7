#pragma once
#include "GameUtils/Scripts/Ads/AdsMediationService.h"
#include "GameUtils/Scripts/Ads/CallbackQueue.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// A mediation service driven by its caller (tests): it records every call, answers IsAdReady
// from `ready`, and runs a callback only when told to (Fire), in the next frame like a real
// service. Nothing happens on its own apart from the initialised callback, which Initialize
// posts when autoInitialize is set.
class ScriptedAdService final : public AdsMediationService {
public:
    static constexpr const char* RegisteredName = "scripted";

    enum class Event {
        Loaded,
        LoadFailed,
        DisplayFailed,
        Displayed,
        Hidden,
        Clicked,
        RevenuePaid,
        RewardReceived
    };

    // Knobs ---------------------------------------------------------------------------------
    SdkConfiguration configuration{"FR", ConsentGeography::Other};
    bool autoInitialize = true;
    std::array<bool, 3> ready{}; // per AdFormat
    // The consent form's outcome.
    std::optional<AdError> consentError;
    std::string networkName = "ScriptedNetwork";

    // What was called, one line per call ("show REWARDED unit", "load INTER unit", ...).
    std::vector<std::string> calls;
    int CallCount(const std::string& line) const;

    // Posts a callback of format for the next frame. revenue is the paid amount of RevenuePaid.
    void Fire(AdFormat format, Event event, double revenue = 0);
    // Posts the initialised callback (when autoInitialize is off).
    void FireInitialized();
    bool& Ready(AdFormat format) { return ready[static_cast<size_t>(format)]; }
    std::string UnitOf(AdFormat format) const { return units_[static_cast<size_t>(format)]; }

    std::string Name() const override { return "SCRIPTED"; }
    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void Initialize(std::function<void(const SdkConfiguration&)> onInitialized) override;
    void SetCallbacks(AdFormat format, AdCallbacks callbacks) override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId) override;
    void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowConsentFormForExistingUser(std::function<void(std::optional<AdError>)> done) override;
    void Update(float unscaledDeltaTime) override;

private:
    std::array<AdCallbacks, 3> callbacks_;
    std::array<std::string, 3> units_;
    std::function<void(const SdkConfiguration&)> onInitialized_;
    CallbackQueue queue_;
};

} // namespace Velmora::GameUtils
