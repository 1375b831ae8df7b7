/*
 * Runs a one-tile choice and turns the chosen tile's kind into its evolution: UseBonus starts the
 * choice through TileChange, and EffectAfterSelection reads the tile back from the player's
 * mahSpecialSelections.
 */
#include "Src/Scripts/Bonuses/EvolveTile.h"

#include "Src/Scripts/Bonuses/TileChange.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

int EvolveTile::TilesNeeded() const {
    return Player::SelectionEvolve;
}

bool EvolveTile::Accepts(const Mahjong& tile) const {
    return tile.monster && tile.monster->evolution;
}

void EvolveTile::UseBonus() {
    Bonus::UseBonus();
    TileChange::StartChoice(*this, GAME && GAME->menuGame ? GAME->menuGame->bannerEvolve.Get() : nullptr);
}

void EvolveTile::EffectAfterSelection() {
    Mahjong* s1 =
        PLAYER && !PLAYER->mahSpecialSelections.empty() ? PLAYER->mahSpecialSelections[0].Get() : nullptr;
    // A chosen tile that has gone (the board cleared under the choice) ends the choice unchanged.
    if (!s1 || !Accepts(*s1)) {
        EndBonus();
        return;
    }
    // s1 is also passed as the reference because no second tile was chosen; Accepts has already
    // proved monster and evolution non-null.
    TileChange::Apply(*this, *s1, *s1, *s1->monster->evolution);
}

} // namespace Velmora
