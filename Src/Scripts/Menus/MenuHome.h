#pragma once
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The home screen, with the current level's board behind it.
class MenuHome : public AMenu {
    ENGINE_COMPONENT(MenuHome)
};

} // namespace Velmora
