#pragma once
#include "Src/Scripts/Bonuses/Bonus.h"

namespace Velmora {

// The evolve bonus: the player chooses one free tile, and every tile of the board holding its
// kind then holds the kind's next stage.
class EvolveTile : public Bonus {
    ENGINE_COMPONENT(EvolveTile)
public:
    // Spends one use and waits for the tile.
    void UseBonus() override;
    void EffectAfterSelection() override;
    int TilesNeeded() const override;
    // Only a kind with a next stage can evolve.
    bool Accepts(const Mahjong& tile) const override;
};

} // namespace Velmora
