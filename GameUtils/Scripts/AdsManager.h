#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <functional>

namespace Velmora::GameUtils {

// Interstitial and rewarded advertisements for the game. No mediation service is linked into
// this build, so no advertisement is ever ready: every request takes the path of a missing one,
// the interstitial's action running at once and the rewarded callback getting false at once.
class AdsManager : public BaseManager {
    ENGINE_COMPONENT(AdsManager)
public:
    // Stores itself in the root and reports the missing service.
    void Awake() override;

    // Shows an interstitial when one is ready and runs action once it has closed; with none
    // ready, runs action at once. True when an advertisement starts.
    bool ShowInterstitial(std::function<void()> action = nullptr, float delay = -1.0f,
                          bool ignoreDelay = false);
    // Shows a rewarded advertisement when one is ready; callback later gets whether the reward
    // was earned. With none ready, callback gets false before this returns false. Virtual so a
    // scripted service can stand in for it in tests.
    virtual bool ShowRewarded(std::function<void(bool)> callback);

    // A full-screen advertisement is on screen (analytics splits its frame rates by this).
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
};

} // namespace Velmora::GameUtils
