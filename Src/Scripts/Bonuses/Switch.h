#pragma once
#include "Src/Scripts/Bonuses/Bonus.h"

namespace Velmora {

// The switch bonus: the player chooses two free tiles, and every tile of the board holding the
// first one's kind then holds the second one's.
class Switch : public Bonus {
    ENGINE_COMPONENT(Switch)
public:
    // Spends one use and waits for the two tiles.
    void UseBonus() override;
    void EffectAfterSelection() override;
    int TilesNeeded() const override;
};

} // namespace Velmora
