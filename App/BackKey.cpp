/*
 * A press handled by the tool kit never reaches the menus.
 */
#include "App/BackKey.h"

#include "Host/ToolkitBack.h"
#include "Src/Scripts/Menus/AMenu.h"

namespace Velmora::App {

bool PressBack() {
    return Host::ToolkitBack() || AMenu::Back();
}

} // namespace Velmora::App
