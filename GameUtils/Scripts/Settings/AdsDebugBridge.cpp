/*
 * Passes requests from the debug screens on to the advertising manager, looking it up in the root
 * at each call so that a root without one is tolerated: actions do nothing and queries return a
 * substitute.
 */
#include "GameUtils/Scripts/Settings/AdsDebugBridge.h"

#include "GameUtils/Scripts/Ads/AdsMediationService.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

#include <cstdio>

namespace Velmora::GameUtils::AdsDebugBridge {

void DisplayGDPR(VLManager& root) {
    if (root.adsManager) root.adsManager->DisplayGDPR();
}

float InterstitialDelay(VLManager& root) {
    // A negative override means none is set, while 0 counts as a real value: 0 returns 0, -1 falls
    // through to the configured interval.
    if (root.adsManager && root.adsManager->delayInterstitialOverride >= 0)
        return root.adsManager->delayInterstitialOverride;
    return root.vlConfig ? root.vlConfig->InterstitialInterval : 0.0f;
}

void SetInterstitialDelayOverride(VLManager& root, float seconds) {
    if (root.adsManager) root.adsManager->delayInterstitialOverride = seconds;
}

std::string MediationState(VLManager& root) {
    AdsManager* ads = root.adsManager.Get();
    if (!ads) return "No advertising manager";
    AdsMediationService* service = ads->MediationService();
    if (!service) return "No mediation service started (no advertisement unit set)";
    char countdown[64];
    std::snprintf(countdown, sizeof countdown, "next interstitial in %.1f s", ads->delayInterstitial());
    return service->Name() + ": " + service->DescribeState() + "; " + countdown;
}

} // namespace Velmora::GameUtils::AdsDebugBridge
