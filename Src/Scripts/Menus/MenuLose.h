#pragma once
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The screen shown when a level is lost.
class MenuLose : public AMenu {
    ENGINE_COMPONENT(MenuLose)
};

} // namespace Velmora
