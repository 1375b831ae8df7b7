#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The home screen, with the current level's board behind it: play, settings and the collection.
class MenuHome : public AMenu {
    ENGINE_COMPONENT(MenuHome)
public:
    Engine::Ref<Engine::Button> bPlay;
    Engine::Ref<Engine::Button> bSetting;
    Engine::Ref<Engine::Button> bDex;
    // Visible only while the collection panel is open from this screen.
    Engine::Ref<Engine::Button> bCloseDex;
    // Shows "Level N".
    Engine::Ref<Engine::Text> tLevel;

    void Fields(Engine::FieldIO& io) override;
    // The registration step, then the button handlers.
    void Awake() override;
    // Empties the player's places and closes the collection panel.
    void OnEnable() override;
};

} // namespace Velmora
