#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The screen shown when a level is won; next goes home, where the next level is offered.
class MenuWin : public AMenu {
    ENGINE_COMPONENT(MenuWin)
public:
    Engine::Ref<Engine::Button> bNext;

    void Fields(Engine::FieldIO& io) override;
    // The registration step, then the button handler.
    void Awake() override;
    // Closes the collection panel.
    void OnEnable() override;
};

} // namespace Velmora
