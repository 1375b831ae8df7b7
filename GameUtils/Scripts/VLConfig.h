#pragma once
#include "Engine/Object.h"
#include "Engine/Resources/DataAsset.h"
#include "GameUtils/Scripts/VLLogCategories.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Velmora::GameUtils {

// The tool kit's configuration asset ("VLConfigData"). A text without a default is empty.
class VLConfig : public Engine::DataAssetOf<VLConfig> {
public:
    // A local notification scheduled by the platform that has them; carried, not read here.
    struct Notification {
        std::string key;
        std::string title;
        std::string message;
        int minutes = 0;
        bool repeats = false;
        bool optionAlert = true;
        bool optionSound = true;
        bool optionBadge = true;
        int numberBadge = 0;

        void Fields(Engine::FieldIO& io);
    };

    // The local house-advertisement service's timings (seconds of real time) and revenue (USD per
    // impression), and what it reports as the user's country and consent region.
    struct HouseAdSettings {
        float loadDelay = 1.5f;
        float interstitialCloseDelay = 3;
        float rewardedDuration = 5;
        float bannerRefreshInterval = 30;
        double interstitialRevenue = 0.0025;
        double rewardedRevenue = 0.006;
        double bannerRevenue = 0.00004;
        std::string countryCode = "FR";
        // "gdpr" or "other".
        std::string consentGeography = "other";
        std::string networkName = "VelmoraHouse";

        void Fields(Engine::FieldIO& io);
    };

    static constexpr const char* VERSION = "2.16.0";
    static constexpr const char* ResourceName = "VLConfigData";

    std::string gameVlId;
    bool Vibration = false;
    bool VibrationDebugLog = false;
    bool SoundEffect = false;
    bool SoundMusic = false;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    std::vector<Notification> NotificationsAuto;
    uint32_t ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool UseBanners = true;
    bool UseBannersInEditor = true;
    bool TransparentBannerBackground = false;
    float InterstitialInterval = 20;
    bool rewardedResetDelay = false;
    bool useCustomFirstInterDelay = false;
    float firstInterstitialDelay = 300;
    // A new player's first levels show no interstitial: none until the player has started this
    // many levels (the tool kit's game count); 0 leaves only the pacing above.
    int interstitialAfterGames = 0;
    bool PauseGameDuringAd = true;
    VLLogCategories activeLogs{};
    bool overrideSettingsWindow = false;
    // The game's own settings window, a template.
    Engine::Ref<Engine::Node> newSettingsWindowTemplate;
    std::string Name;
    std::string SocialAppId;
    std::string SocialClientToken;
    std::string appleId;
    bool MmpAttribution = true;
    std::string AdMobAndroidAppId;
    std::string AdMobIosAppId;
    std::string IosInterstitial;
    std::string IosRewarded;
    std::string IosBanner;
    std::string AndroidInterstitial;
    std::string AndroidRewarded;
    std::string AndroidBanner;
    std::string AmazonIosAppID;
    std::string AmazonIosInterstitial;
    std::string AmazonIosRewarded;
    std::string AmazonIosBanner;
    std::string AmazonAndroidAppID;
    std::string AmazonAndroidInterstitial;
    std::string AmazonAndroidRewarded;
    std::string AmazonAndroidBanner;
    // The advertising mediation service by its registered name ("house": the local
    // house-advertisement service); none linked under that name means no advertisement shows.
    std::string AdsMediation;
    HouseAdSettings HouseAds;
    // The maker's privacy policy page, opened by the privacy button outside the consent region.
    std::string DataPrivacyUrl;
    // The attribution service's API key; empty: the attribution service is not started.
    std::string MmpApiKey;
    // Base addresses of the maker's games API and of a development server, each ending with
    // "/v"; DEV_MODE sends to the development one.
    std::string URL_PROD;
    std::string URL_DEV;
    bool DEV_MODE = false;

    void Fields(Engine::FieldIO& io) override;

    // The device's identifier. A desktop has none to report, so one is made on the first
    // launch (a random UUID) and kept in the file "device-key" of the data folder.
    const std::string& deviceKey() const;

    // The asset "VLConfigData" from the packed resources, or null when missing.
    static std::shared_ptr<VLConfig> Create();

    // "[GameUtils][CONFIG]" + msg, as a warning: a configuration value stops a service.
    static void LogWarning(const std::string& msg);
};

} // namespace Velmora::GameUtils
