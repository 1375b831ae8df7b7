#pragma once
#include <string>

namespace Velmora::GameUtils {

class VLManager;

// What the settings and debug screens ask of the advertising manager, in one place: the
// privacy consent form, the interstitial delay override and the mediation service's state.
namespace AdsDebugBridge {
void DisplayGDPR(VLManager& root);
// The interstitial wait the debug screen shows: the override when set, else the configured one.
float InterstitialDelay(VLManager& root);
void SetInterstitialDelayOverride(VLManager& root, float seconds);
// A few lines describing the advertising service (its formats, countdown, revenue so far).
std::string MediationState(VLManager& root);
} // namespace AdsDebugBridge

} // namespace Velmora::GameUtils
