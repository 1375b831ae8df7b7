#pragma once
#include "Engine/Animation/ConstraintSource.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine {
class Animator;
class LookAtConstraint;
class Sprite;
} // namespace Engine

namespace Velmora {

// One dinosaur unit: a kind's statistics and evolution chain. Marks its kind as met the first
// time a player unit of it comes into play, and replaces itself by its next stage on evolution.
// In the battle it finds the nearest opponent, walks to it, attacks it on a cooldown (the attack
// animation's impact deals the damage, through MonsterAnim) and dies at 0 hit points.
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
    // Smallest distance found by the last target choice.
    float _clotherEnemy = SearchReach;
    Engine::Ref<Monster> target;
    bool _isFighting = false;
    // Taken when the fight starts; _cs is the working copy of its first source.
    Engine::Ref<Engine::LookAtConstraint> _lookAtConstraint;
    Engine::ConstraintSource _cs;
    Engine::Ref<Engine::Animator> _animator;

    // Opponents this far away or farther are never chosen.
    static constexpr float SearchReach = 100.0f;

    void Fields(Engine::FieldIO& io) override;
    // The appearance step.
    void Start() override;
    // The fight step.
    void Update() override;
    // A template may bind "AttackCooldown" to an animation event of its own.
    bool OnAnimationEvent(const std::string& function) override;

    // Enters the battle: walks towards the nearest opponent and attacks it.
    void Fight();
    // Leaves the battle for good: stands, and turns partly towards the camera.
    void Stop();
    // Chooses the nearest opponent within reach; the first in its list on a tie.
    void SetTarget();
    // One hit on the target: damage, its death if due, the punch sound and the hit effect.
    void DealDamages();
    // At 0 hit points or below: leaves its team, runs the battle's end check and is destroyed.
    void CheckDead();
    void AttackCooldown();

    // Replaces this unit by a new unit made from evolution, under the same parent.
    void Evoluate();

    // Legendary kinds, which get their own placement sound.
    static bool IsLegendaryId(int id);

private:
    // A copy of an effect template at a world position, with its own rotation, under the board.
    Engine::Node* SpawnEffect(const Engine::Ref<Engine::Node>& fx, const glm::vec3& at) const;
};

} // namespace Velmora
