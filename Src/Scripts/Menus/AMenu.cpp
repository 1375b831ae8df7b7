#include "Src/Scripts/Menus/AMenu.h"

#include "Engine/Node.h"

namespace Velmora {

void AMenu::Display() { GetNode()->SetActive(true); }
void AMenu::Hide() { GetNode()->SetActive(false); }

} // namespace Velmora
