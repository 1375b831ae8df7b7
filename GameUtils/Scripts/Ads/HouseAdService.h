#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/Ads/AdsMediationService.h"
#include "GameUtils/Scripts/Ads/CallbackQueue.h"
#include "GameUtils/Scripts/VLConfig.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Node;
}

namespace Velmora::GameUtils {

class I18nManager;

class HouseAdCreatives;
class HouseAdView;
class HouseBannerView;

// A local mediation service that shows the game's own advertisements in the window: a
// full-screen card (a picture and a line of text) for interstitials, whose close button appears
// after a few seconds; the same card with a countdown for rewarded advertisements, the reward
// earned when it ends and lost when the card is closed before; and a strip at the bottom for
// the banner. Advertisements are ready a moment after each load, every impression pays a fixed
// small revenue, and the configuration it reports comes from VLConfig::HouseAds.
class HouseAdService final : public AdsMediationService {
public:
    static constexpr const char* RegisteredName = "house";
    static constexpr const char* CardTemplate = "Ads/HouseAdCard";
    static constexpr const char* BannerTemplate = "Ads/HouseBanner";

    // The views are made under parent (hidden until used).
    HouseAdService(Engine::Node& parent, VLConfig::HouseAdSettings settings);
    ~HouseAdService() override;
    // Registers the service under RegisteredName, reading its settings from the tool kit's
    // configuration when created.
    static void Register();

    std::string Name() const override { return "HOUSE"; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void SetExtraParameter(const std::string&, const std::string&) override {}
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
    bool Back() override;

    // For the debug screen: what is loaded, the card's countdown, and the revenue paid so far.
    std::string DescribeState() const override;

    // The card on screen, for tests and the automatic player.
    HouseAdView* Card() const;
    HouseBannerView* Banner() const;
    bool CardShown() const { return showing_.has_value(); }
    bool RewardGiven() const { return showing_ && showing_->rewarded; }

private:
    struct Slot {
        std::string adUnitId;
        std::optional<float> loadingLeft; // seconds until loaded, while loading
        bool ready = false;
    };
    struct Showing {
        AdFormat format;
        float elapsed = 0;
        bool rewarded = false; // the reward was given
        AdInfo info;
    };

    Slot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
    const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
    AdCallbacks& CallbacksOf(AdFormat format) { return callbacks_[static_cast<size_t>(format)]; }
    AdInfo NextInfo(AdFormat format, const std::string& adUnitId);
    double RevenueOf(AdFormat format) const;
    void Paid(AdFormat format, const AdInfo& info);
    void UpdateCard();
    void WakeForTimers() const;
    void Close();
    void ClickCard();
    void ClickBanner();
    void FillBanner(const AdInfo& info);
    // The banner's lines in the language just chosen.
    void RefreshBannerTexts();

    VLConfig::HouseAdSettings settings_;
    std::shared_ptr<HouseAdCreatives> creatives_;
    Engine::Ref<HouseAdView> card_;
    Engine::Ref<HouseBannerView> banner_;
    Engine::Ref<I18nManager> i18n_;
    int languageListener_ = 0;
    CallbackQueue queue_;
    std::array<AdCallbacks, 3> callbacks_;
    std::array<Slot, 3> slots_;
    std::optional<Showing> showing_;
    std::optional<AdInfo> bannerInfo_;
    bool bannerShown_ = false;
    float bannerRefreshLeft_ = 0;
    size_t nextCreative_ = 0;
    double revenuePaid_ = 0;
    int impressions_ = 0;
    std::string userId_;
    bool verbose_ = false;
};

} // namespace Velmora::GameUtils
