#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void Player::StartFight() {
    Feedback::PlayEffect("Battle", 1.0f, 1.0f, "", 0.03f);
    // Depth first: the places in order, and what stands on each.
    for (Monster* unit : GetNode()->GetComponentsInChildren<Monster>()) {
        playerTeam.emplace_back(unit);
        unit->Fight();
    }
}

} // namespace Velmora
