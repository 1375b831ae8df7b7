#include "GameUtils/Scripts/Settings/AdsDebugBridge.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils::AdsDebugBridge {

// This build's advertising manager has no mediation service: no consent form, no override.
namespace {
float g_delayOverride = -1.0f;
}

void DisplayGDPR(VLManager&) {
    Engine::Log::Warning("[GameUtils - Ads] no consent form without a mediation service");
}

float InterstitialDelay(VLManager& root) {
    if (g_delayOverride >= 0) return g_delayOverride;
    return root.vlConfig ? root.vlConfig->InterstitialInterval : 0.0f;
}

void SetInterstitialDelayOverride(VLManager&, float seconds) {
    g_delayOverride = seconds;
}

std::string MediationState(VLManager& root) {
    return root.adsManager ? "No mediation service in this build" : "No advertising manager";
}

} // namespace Velmora::GameUtils::AdsDebugBridge
