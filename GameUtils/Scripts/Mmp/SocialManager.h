#pragma once
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/Mmp/SocialService.h"

#include <memory>

namespace Velmora::GameUtils {

// Starts the social-network SDK when an application id is configured and reports app
// activation to it; stops game time while the SDK covers the game.
class SocialManager : public BaseManager {
    ENGINE_COMPONENT(SocialManager)
public:
    void Awake() override;
    void Update() override;

    void InitCallback();
    void OnHideGame(bool isGameShown);
    bool IsEnabled() const { return _isEnable; }

private:
    bool _isEnable = false;
    std::unique_ptr<SocialService> _service;
};

} // namespace Velmora::GameUtils
