#pragma once
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The screen shown while a level is played.
class MenuGame : public AMenu {
    ENGINE_COMPONENT(MenuGame)
};

} // namespace Velmora
