#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>

namespace Engine {
class Button;
}

namespace Velmora {

class Monster;

// One choice of the legendary window: makes its legendary dinosaur the one the legendary bonus
// turns tiles into. Shows a locked button instead while the dinosaur is not unlocked.
class LegendaryButton : public VLBehaviour {
    ENGINE_COMPONENT(LegendaryButton)
public:
    Engine::Ref<Monster> monster;
    // Its name in the unlock key.
    std::string monsterName;
    Engine::Ref<Engine::Button> bChoose;
    // Shown in place of bChoose while locked; it has no action of its own.
    Engine::Ref<Engine::Button> bUnlock;

    void Fields(Engine::FieldIO& io) override;
    // Unlocks the dinosaur, then the buttons.
    void Start() override;
    void OnEnable() override;
    void CheckButtons();
    std::string UnlockKey() const;

private:
    void Choose();
};

} // namespace Velmora
