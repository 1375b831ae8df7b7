/*
 * Sends the next button home through an interstitial and closes the collection panel whenever the
 * screen appears.
 */
#include "Src/Scripts/Menus/MenuWin.h"

#include "Engine/FieldIO.h"
#include "Engine/UI/Button.h"

namespace Velmora {

void MenuWin::Fields(Engine::FieldIO& io) {
    io("bNext", bNext);
}

void MenuWin::Awake() {
    VLBehaviour::Awake();
    if (bNext) bNext->AddListener(HomeAfterInterstitial);
}

void MenuWin::OnEnable() {
    CloseDexOfGame();
}

} // namespace Velmora
