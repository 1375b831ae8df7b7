/*
 * Shows one of two backdrop nodes according to the game state, applied once at start and again on
 * each change.
 */
#include "Src/Scripts/Menus/Backdrop.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Src/Scripts/Game.h"

namespace Velmora {

void Backdrop::Fields(Engine::FieldIO& io) {
    io("home", home);
    io("play", play);
}

void Backdrop::Start() {
    if (!GAME) return;
    Engine::Ref<Backdrop> self(this);
    // Holds a Ref, because this listener is never removed and may outlive the backdrop.
    GAME->onStateChange.AddListener([self](States state) {
        if (self) self->Show(state);
    });
    Show(GAME->state());
}

void Backdrop::Show(States state) {
    const bool atHome = state == States::Home || state == States::None;
    if (home) home->SetActive(atHome);
    if (play) play->SetActive(!atHome);
}

} // namespace Velmora
