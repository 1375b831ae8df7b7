#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velmora::GameUtils {

// What the advertising mediation service tells about one advertisement.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format; // "INTER", "REWARDED" or "BANNER"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

// Where the user stands for the consent flow.
enum class ConsentGeography { Unknown, Gdpr, Other };

// Handed over once the service is initialised.
struct SdkConfiguration {
    std::string countryCode;
    ConsentGeography consentFlowUserGeography = ConsentGeography::Unknown;
};

enum class AdFormat { Interstitial, Rewarded, Banner };

// The format as the service names it in AdInfo::format.
inline const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::Banner:
        return "BANNER";
    }
    return "";
}

// The callbacks of one format; an empty one is not called. rewardReceived concerns rewarded
// advertisements only.
struct AdCallbacks {
    using InfoCallback = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    InfoCallback loaded;
    std::function<void(const std::string& adUnitId, const AdError& error)> loadFailed;
    std::function<void(const std::string& adUnitId, const AdError& error, const AdInfo& info)> displayFailed;
    InfoCallback displayed;
    InfoCallback hidden;
    InfoCallback clicked;
    InfoCallback revenuePaid;
    InfoCallback rewardReceived;
};

// The advertising mediation service as the tool kit uses it. Calls never run a callback
// themselves: every callback reaches the tool kit from Update, in a later frame than the call
// that caused it, so the tool kit always sees it on the main loop and never inside its own call.
class AdsMediationService {
public:
    virtual ~AdsMediationService() = default;

    // The service's name, as reported with paid impressions ("ad_platform").
    virtual std::string Name() const = 0;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    // Starts the service; onInitialized is called once it is ready.
    virtual void Initialize(std::function<void(const SdkConfiguration&)> onInitialized) = 0;

    virtual void SetCallbacks(AdFormat format, AdCallbacks callbacks) = 0;
    // Interstitial and rewarded advertisements.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

    // The banner: at the bottom centre of the screen, not adaptive.
    virtual void CreateBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // The consent platform's form for an existing user; done gets the error, if any.
    virtual void ShowConsentFormForExistingUser(std::function<void(std::optional<AdError>)> done) = 0;

    // The platform's back key while the service's own full-screen advertisement is up: true
    // when the advertisement took it (it closes where its close button shows, and otherwise the
    // key does nothing), false when none is shown.
    virtual bool Back() { return false; }

    // A line for the debug screen's mediation debugger.
    virtual std::string DescribeState() const { return Name(); }

    // Once per frame from the tool kit, with the frame's real duration: runs the service's
    // timers and delivers the callbacks that are due.
    virtual void Update(float unscaledDeltaTime) = 0;
};

} // namespace Velmora::GameUtils
