#pragma once
#include "GameUtils/Scripts/Ads/CallbackQueue.h"
#include "GameUtils/Scripts/Mmp/SocialService.h"

namespace Velmora::GameUtils {

// Stand-in for the social-network SDK: initialised as soon as it is asked to be (its completion
// arrives in the next frame), it never covers the game, and it logs the app activation.
class LocalSocialService final : public SocialService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override;
    void Update() override { queue_.Deliver(); }

private:
    bool initialized_ = false;
    CallbackQueue queue_;
};

} // namespace Velmora::GameUtils
