#pragma once
#include "Src/Scripts/Bonuses/Bonus.h"

namespace Velmora {

// The destroy bonus of one place: clears everything standing on it, so the place can be filled
// again. Every place has one; all of them share one count.
class DestroyCreatedDino : public Bonus {
    ENGINE_COMPONENT(DestroyCreatedDino)
public:
    Engine::Ref<Engine::Node> place;

    void Fields(Engine::FieldIO& io) override;
    void UseBonus() override;
    // Destroys what stands on the place, then hides this control.
    void DestroyTeam();
    // The count on every destroy control, and their use or reward buttons.
    void UpdateBonuses() override;
    // Shown again: the shared count may have changed while hidden.
    void OnEnable() override;
};

} // namespace Velmora
