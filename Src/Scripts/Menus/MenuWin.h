#pragma once
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora {

// The screen shown when a level is won.
class MenuWin : public AMenu {
    ENGINE_COMPONENT(MenuWin)
};

} // namespace Velmora
