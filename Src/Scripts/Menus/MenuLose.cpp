/*
 * Sends the retry button home through an interstitial and closes the collection panel whenever the
 * screen appears.
 */
#include "Src/Scripts/Menus/MenuLose.h"

#include "Engine/FieldIO.h"
#include "Engine/UI/Button.h"

namespace Velmora {

void MenuLose::Fields(Engine::FieldIO& io) {
    io("bRetry", bRetry);
}

void MenuLose::Awake() {
    VLBehaviour::Awake();
    if (bRetry) bRetry->AddListener(HomeAfterInterstitial);
}

void MenuLose::OnEnable() {
    CloseDexOfGame();
}

} // namespace Velmora
