/*
 * Runs a two-tile choice and gives the first tile's kind the monster of the second: UseBonus
 * starts the choice through TileChange, and EffectAfterSelection passes both tiles to Apply, or
 * just ends the bonus if they are no longer usable.
 */
#include "Src/Scripts/Bonuses/Switch.h"

#include "Src/Scripts/Bonuses/TileChange.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

namespace {
// The two chosen tiles, when both are still there.
bool Chosen(Mahjong*& s1, Mahjong*& s2) {
    Player* player = VLBehaviour::PLAYER.Get();
    if (!player || player->mahSpecialSelections.size() < 2) return false;
    s1 = player->mahSpecialSelections[0].Get();
    s2 = player->mahSpecialSelections[1].Get();
    // s2 needs a monster because it is dereferenced as the new kind; s1 may lack one, in which
    // case Apply changes s1 alone.
    return s1 && s2 && s2->monster;
}
} // namespace

int Switch::TilesNeeded() const {
    return Player::SelectionSwitch;
}

void Switch::UseBonus() {
    Bonus::UseBonus();
    TileChange::StartChoice(*this, GAME && GAME->menuGame ? GAME->menuGame->bannerSwitch.Get() : nullptr);
}

void Switch::EffectAfterSelection() {
    Mahjong *s1 = nullptr, *s2 = nullptr;
    if (!Chosen(s1, s2)) {
        EndBonus();
        return;
    }
    // Read before the change: S2 may hold S1's kind.
    Monster& to = *s2->monster;
    TileChange::Apply(*this, *s1, *s2, to);
}

} // namespace Velmora
