/*
 * Destroys the nodes standing on one place, hides its own control, and refreshes the count shown
 * on the player's destroy controls.
 */
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/World.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void DestroyCreatedDino::Fields(Engine::FieldIO& io) {
    Bonus::Fields(io);
    io("place", place);
}

void DestroyCreatedDino::UseBonus() {
    Bonus::UseBonus();
    DestroyTeam();
}

void DestroyCreatedDino::DestroyTeam() {
    // With no place set nothing is destroyed, but the control is still hidden.
    if (place)
        for (Engine::Node* node : Standing(*place))
            GetWorld()->Destroy(node);
    GetNode()->SetActive(false);
}

void DestroyCreatedDino::UpdateBonuses() {
    ShowCount();
    if (!PLAYER) return;
    // This control refreshed its own count above, so the loop skips it along with empty entries.
    for (const auto& other : PLAYER->destroyPlaces)
        if (other && other.Get() != this) other->ShowCount();
    PLAYER->UpdateAllButton(Count() == 0);
}

void DestroyCreatedDino::OnEnable() {
    ShowCount();
}

} // namespace Velmora
