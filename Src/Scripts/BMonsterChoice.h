#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Engine {
class Button;
}

namespace Velmora {

class Monster;

// A dinosaur to choose on the team screen: the collection entry on the same node names it.
class BMonsterChoice : public VLBehaviour {
    ENGINE_COMPONENT(BMonsterChoice)
public:
    void Awake() override;

    Engine::Button* button() const { return _bChoice.Get(); }
    Monster* monster() const { return _monster.Get(); }

private:
    Engine::Ref<Engine::Button> _bChoice;
    Engine::Ref<Monster> _monster;
};

} // namespace Velmora
