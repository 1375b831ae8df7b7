#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Engine {
class Button;
}

namespace Velmora {

// Brings the game screen's bonus bar back after a placement or a bonus has closed it. Shown
// while the bar is closed during a bonus level's tile phase with no choice of tiles pending.
class BonusBarButton : public VLBehaviour {
    ENGINE_COMPONENT(BonusBarButton)
public:
    Engine::Ref<Engine::Button> bOpen;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    // Whether the bar can be brought back now.
    static bool Offered();
};

} // namespace Velmora
