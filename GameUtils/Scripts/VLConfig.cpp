/*
 * Hands the configuration's members to a FieldIO under fixed names, and supplies the device key,
 * which is kept in a file of its own and not in the asset. deviceKey() looks in a cache by file
 * path; on a miss the helpers read the key file, check the form of its first line, and make and
 * save a new key when it does not pass. The asset itself is fetched by Create().
 */
#include "GameUtils/Scripts/VLConfig.h"

#include "Engine/Device/DataFolder.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Uuid.h"

#include <cctype>
#include <fstream>
#include <map>

namespace Velmora::GameUtils {

namespace {

// Checks the form only: 36 characters in groups of 8, 4, 4, 4 and 12 hex digits, which puts the
// dashes at 8, 13, 18 and 23. Both letter cases pass; a stray space or carriage return makes the
// length 37 and fails.
bool LooksLikeKey(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string ReadOrMakeDeviceKey(const std::filesystem::path& file) {
    std::string key;
    if (std::ifstream in(file); in) std::getline(in, key);
    if (LooksLikeKey(key)) return key;
    // A missing file or an empty first line leaves key empty, which is the normal first launch and
    // is not logged as an error.
    if (!key.empty())
        Engine::Log::Error("[GameUtils][CONFIG] unreadable device key, a new one is made", file.string());
    key = Engine::NewUuid();
    // With an error code create_directories does not throw; if the folder cannot be made, opening
    // the file below fails and the stream's state reports it.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::trunc);
    out << key << '\n';
    if (!out) Engine::Log::Error("[GameUtils][CONFIG] the device key could not be saved", file.string());
    // An unsaved key is still returned and serves for this run; the next launch finds no valid
    // file and makes another.
    return key;
}

} // namespace

void VLConfig::Notification::Fields(Engine::FieldIO& io) {
    io("key", key);
    io("title", title);
    io("message", message);
    io("minutes", minutes);
    io("repeats", repeats);
    io("optionAlert", optionAlert);
    io("optionSound", optionSound);
    io("optionBadge", optionBadge);
    io("numberBadge", numberBadge);
}

void VLConfig::HouseAdSettings::Fields(Engine::FieldIO& io) {
    io("loadDelay", loadDelay);
    io("interstitialCloseDelay", interstitialCloseDelay);
    io("rewardedDuration", rewardedDuration);
    io("bannerRefreshInterval", bannerRefreshInterval);
    io("interstitialRevenue", interstitialRevenue);
    io("rewardedRevenue", rewardedRevenue);
    io("bannerRevenue", bannerRevenue);
    io("countryCode", countryCode);
    io("consentGeography", consentGeography);
    io("networkName", networkName);
}

// A member added to the class needs a line here too, or io never sees it. The static constants
// VERSION and ResourceName are left out.
void VLConfig::Fields(Engine::FieldIO& io) {
    io("gameVlId", gameVlId);
    io("Vibration", Vibration);
    io("VibrationDebugLog", VibrationDebugLog);
    io("SoundEffect", SoundEffect);
    io("SoundMusic", SoundMusic);
    io("NotifAuthorizationAlert", NotifAuthorizationAlert);
    io("NotifAuthorizationBadge", NotifAuthorizationBadge);
    io("NotifAuthorizationSound", NotifAuthorizationSound);
    io("NotificationsAuto", NotificationsAuto);
    io("ABVersion", ABVersion);
    io("ABForcedSample", ABForcedSample);
    io("ABSamples", ABSamples);
    io("ABDebugLog", ABDebugLog);
    io("UseBanners", UseBanners);
    io("UseBannersInEditor", UseBannersInEditor);
    io("TransparentBannerBackground", TransparentBannerBackground);
    io("InterstitialInterval", InterstitialInterval);
    io("rewardedResetDelay", rewardedResetDelay);
    io("useCustomFirstInterDelay", useCustomFirstInterDelay);
    io("firstInterstitialDelay", firstInterstitialDelay);
    io("interstitialAfterGames", interstitialAfterGames);
    io("PauseGameDuringAd", PauseGameDuringAd);
    // A set of flags: GUResourceLoad with AdsMediation is 1 + 4 = 5. VLManager::Awake clears it
    // outside test builds.
    io("activeLogs", activeLogs);
    io("overrideSettingsWindow", overrideSettingsWindow);
    io("newSettingsWindowTemplate", newSettingsWindowTemplate);
    io("Name", Name);
    io("SocialAppId", SocialAppId);
    io("SocialClientToken", SocialClientToken);
    io("appleId", appleId);
    io("MmpAttribution", MmpAttribution);
    io("AdMobAndroidAppId", AdMobAndroidAppId);
    io("AdMobIosAppId", AdMobIosAppId);
    io("IosInterstitial", IosInterstitial);
    io("IosRewarded", IosRewarded);
    io("IosBanner", IosBanner);
    io("AndroidInterstitial", AndroidInterstitial);
    io("AndroidRewarded", AndroidRewarded);
    io("AndroidBanner", AndroidBanner);
    io("AmazonIosAppID", AmazonIosAppID);
    io("AmazonIosInterstitial", AmazonIosInterstitial);
    io("AmazonIosRewarded", AmazonIosRewarded);
    io("AmazonIosBanner", AmazonIosBanner);
    io("AmazonAndroidAppID", AmazonAndroidAppID);
    io("AmazonAndroidInterstitial", AmazonAndroidInterstitial);
    io("AmazonAndroidRewarded", AmazonAndroidRewarded);
    io("AmazonAndroidBanner", AmazonAndroidBanner);
    // Inside the class this name means the string member, which hides the VLLogCategories flag of
    // the same name.
    io("AdsMediation", AdsMediation);
    io("HouseAds", HouseAds);
    io("DataPrivacyUrl", DataPrivacyUrl);
    io("MmpApiKey", MmpApiKey);
    io("URL_PROD", URL_PROD);
    io("URL_DEV", URL_DEV);
    io("DEV_MODE", DEV_MODE);
}

const std::string& VLConfig::deviceKey() const {
    // One key per data folder, read once; a test that moves the folder gets that folder's key.
    static std::map<std::filesystem::path, std::string> keys;
    const std::filesystem::path file = Engine::DataFolder::Path() / "device-key";
    auto it = keys.find(file);
    // The file is touched only on a miss. Map entries do not move when others are added, so a
    // reference returned earlier stays valid.
    if (it == keys.end()) it = keys.emplace(file, ReadOrMakeDeviceKey(file)).first;
    return it->second;
}

std::shared_ptr<VLConfig> VLConfig::Create() {
    return Engine::Resources::Load<VLConfig>(ResourceName);
}

// No space is put between the tag and msg; a caller who wants one starts msg with it.
void VLConfig::LogWarning(const std::string& msg) {
    Engine::Log::Warning("[GameUtils][CONFIG]" + msg);
}

} // namespace Velmora::GameUtils
