#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The screen shown when a level is lost; retry goes home, where the same level is offered.
class MenuLose : public AMenu {
    ENGINE_COMPONENT(MenuLose)
public:
    Engine::Ref<Engine::Button> bRetry;

    void Fields(Engine::FieldIO& io) override;
    // The registration step, then the button handler.
    void Awake() override;
    // Closes the collection panel.
    void OnEnable() override;
};

} // namespace Velmora
