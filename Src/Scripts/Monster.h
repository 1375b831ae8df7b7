#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <memory>

namespace Engine {
class Sprite;
}

namespace Velmora {

// One dinosaur unit: a kind's statistics and evolution chain. Marks its kind as met the first
// time a player unit of it comes into play, and replaces itself by its next stage on evolution.
class Monster : public VLBehaviour {
    ENGINE_COMPONENT(Monster)
public:
    // The kind's picture, also its identity: alike units and tiles share it.
    std::shared_ptr<Engine::Sprite> monsterIcon;
    Engine::Ref<Monster> evolution;
    Engine::Ref<Engine::Node> fxNew;
    float desiredScale = 1.0f;
    int id = 0;
    int hp = 0;
    int force = 0;
    float speed = 0;
    float cooldownAttack = 0;
    float range = 1.0f;
    Engine::Ref<Engine::Node> fxDie;
    Engine::Ref<Engine::Node> fxHit;
    bool isEnemy = false;
    bool _canAttack = true;

    void Fields(Engine::FieldIO& io) override;
    // The appearance step.
    void Start() override;

    // Replaces this unit by a new unit made from evolution, under the same parent.
    void Evoluate();
    void KillNew(Engine::Node* node);

    // The met flag's key: "Save" + id.
    static std::string SaveKey(int id);
    // Legendary kinds, which get their own placement sound.
    static bool IsLegendaryId(int id);
};

} // namespace Velmora
