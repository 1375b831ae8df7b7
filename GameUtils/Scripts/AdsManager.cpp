#include "GameUtils/Scripts/AdsManager.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void AdsManager::Awake() {
    VLManager* root = VLMANAGER.Get();
    if (!root) return;
    root->adsManager = this;
    const VLConfig* config = root->vlConfig.get();
    const bool anyUnit = config && (!config->AndroidInterstitial.empty() ||
                                    !config->AndroidRewarded.empty() || !config->AndroidBanner.empty());
    if (!anyUnit)
        VLConfig::LogWarning("[Ads] not init");
    else
        Engine::Log::Warning(
            "[GameUtils - Ads] no mediation service in this build: no advertisement will show");
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float /*delay*/, bool /*ignoreDelay*/) {
    // Nothing is ready, so there is nothing to wait for: the caller goes on at once.
    if (action) action();
    return false;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
    if (!callback) {
        Engine::Log::Error("[GameUtils - Ads] ShowRewarded needs a callback");
        return false;
    }
    callback(false);
    return false;
}

} // namespace Velmora::GameUtils
