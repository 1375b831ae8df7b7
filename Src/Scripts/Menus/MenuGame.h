#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Menus/AMenu.h"

#include <vector>

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Velmora {

// The screen shown while a level is played: back, reload and skip, the collection, and the
// banners that the bonuses and the player's selection drive.
class MenuGame : public AMenu {
    ENGINE_COMPONENT(MenuGame)
public:
    Engine::Ref<Engine::Button> bBack;
    Engine::Ref<Engine::Button> bReload;
    Engine::Ref<Engine::Button> bSkip;
    // The bar of bonus buttons, offered from level 4 on.
    Engine::Ref<Engine::Node> bannerBonuses;
    Engine::Ref<Engine::Node> bannerSwitch;
    Engine::Ref<Engine::Node> bannerEvolve;
    Engine::Ref<Engine::Node> popupLegendary;
    // One icon per tile chosen for the switch bonus.
    std::vector<Engine::Ref<Engine::Image>> switchIcon;
    Engine::Ref<Engine::Image> evolveIcon;
    // Also pulses when a dinosaur kind is met for the first time.
    Engine::Ref<Engine::Button> bDex;
    // Visible only while the collection panel is open from this screen.
    Engine::Ref<Engine::Button> bCloseDex;
    // Shows "Level N".
    Engine::Ref<Engine::Text> tLevel;

    void Fields(Engine::FieldIO& io) override;
    // The registration step, then the button handlers.
    void Awake() override;
    // Offers the bonus bar from level 4 on, hides the legendary pop-up and closes the collection.
    void OnEnable() override;

    void CloseSwitch();
    void CloseEvolve();
    void CloseBonuses();

private:
    // Leaves the level: the player's side emptied, pending delayed calls dropped, home again.
    static void LeaveLevel();
};

} // namespace Velmora
