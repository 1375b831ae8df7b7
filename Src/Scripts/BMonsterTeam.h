#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Velmora {

class Monster;

// One slot of the team screen: shows the saved team's dinosaur of its slot, and stores the team
// again whenever it is shown or given another dinosaur.
class BMonsterTeam : public VLBehaviour {
    ENGINE_COMPONENT(BMonsterTeam)
public:
    Engine::Ref<Engine::Button> bSelect;
    // Which team slot it shows.
    int index = 0;
    Engine::Ref<Engine::Image> img;
    // Marks the slot that the next choice fills; hidden on every other slot.
    Engine::Ref<Engine::Node> selector;
    Engine::Ref<Monster> monster;
    // Set by the team screen on the slot it fills next.
    bool selected = false;

    void Fields(Engine::FieldIO& io) override;
    void OnEnable() override;
    void Update() override;

    // Puts mon in the slot and stores the team.
    void DefineMonster(Monster* mon);
};

} // namespace Velmora
