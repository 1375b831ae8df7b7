/*
 * Carries a unit from its first appearance to its death. Once Fight sets _isFighting, Update acts
 * each frame: it picks a target if there is none, starts an attack when the target is in range,
 * and walks forward otherwise. Update takes no hit points itself: DealDamages does, then calls the
 * victim's CheckDead, which edits the team lists that SetTarget searches. The look-at constraint
 * steers the walk, so SetTarget writes each choice both to target and to the constraint's source.
 */
#include "Src/Scripts/Monster.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Random.h"
#include "Engine/Render/Texture.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/MonsterAnim.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/StoreKeys.h"

#include <algorithm>

namespace Velmora {

namespace {
// Effects go where the player sees the unit, which the battle's staging may set beside its
// own position.
glm::vec3 Shown(const Monster& unit) {
    // A unit without a MonsterAnim falls back to its node's own position.
    const auto* anim = unit.GetNode()->GetComponentInChildren<MonsterAnim>();
    return anim ? anim->ShownPosition() : unit.GetNode()->Position();
}
} // namespace

void Monster::Fields(Engine::FieldIO& io) {
    io("monsterIcon", monsterIcon);
    io("evolution", evolution);
    io("fxNew", fxNew);
    io("desiredScale", desiredScale);
    io("id", id);
    io("hp", hp);
    io("force", force);
    io("speed", speed);
    io("cooldownAttack", cooldownAttack);
    io("range", range);
    io("fxDie", fxDie);
    io("fxHit", fxHit);
    io("isEnemy", isEnemy);
}

bool Monster::IsLegendaryId(int id) {
    return id == 56 || id == 57 || id == 58 || id == 97;
}

void Monster::Start() {
    // The unit's own node first, then its descendants.
    _animator = GetNode()->GetComponentInChildren<Engine::Animator>();
    // The stored flag lets the button pulse and the effect play once per kind; enemies leave it
    // untouched, so facing a kind does not count as meeting it.
    if (isEnemy || ADataManager::GetBool(StoreKeys::Collected(id), false)) return;
    ADataManager::SetBool(StoreKeys::Collected(id), true);
    if (GAME && GAME->menuGame && GAME->menuGame->bDex)
        Engine::Tweens::Scale(GAME->menuGame->bDex->GetNode(), 1.8f, 0.75f)
            .SetLoops(2, Engine::LoopType::Yoyo);
    SpawnEffect(fxNew, GetNode()->Position() + glm::vec3(0, 1, 0) + glm::vec3(0, 0, 1));
}

Engine::Node* Monster::SpawnEffect(const Engine::Ref<Engine::Node>& fx, const glm::vec3& at) const {
    // Null when the template is unset or there is no map to hang the copy under.
    if (!fx || !GAME || !GAME->map) return nullptr;
    return GetWorld()->Instantiate(*fx, GAME->map->GetNode(), at, fx->LocalRotation());
}

// Speed is the distance covered in a sixtieth of a second, whatever the frame rate: 0.05 gives
// 0.05 * 60 = 3 units per second.
void Monster::Update() {
    if (!_isFighting) return;
    // Choosing a target uses up the frame. With nobody in reach, the search runs again on the next
    // one.
    if (!target) {
        SetTarget();
        return;
    }
    Engine::Node* self = GetNode();
    const float d = glm::distance(self->Position(), target->GetNode()->Position());
    // Strictly nearer than range: with range 1, a unit at exactly 1 still takes another step.
    if (d < range) {
        if (!_canAttack) return;
        // Closed before the animation starts, so one cooldown gives one trigger. The timer or an
        // "AttackCooldown" event opens it again, whichever comes first.
        _canAttack = false;
        if (_animator) _animator->SetTrigger("attack");
        InvokeCallback(cooldownAttack, [this] { _canAttack = true; });
        return;
    }
    // The look-at keeps the forward axis on the target.
    self->SetPosition(self->Position() + self->Forward() * (speed * GetWorld()->DeltaTime() * 60.0f));
}

bool Monster::OnAnimationEvent(const std::string& function) {
    if (function != "AttackCooldown") return false;
    AttackCooldown();
    return true;
}

void Monster::AttackCooldown() {
    _canAttack = true;
}

void Monster::Fight() {
    _isFighting = true;
    _lookAtConstraint = GetNode()->GetComponent<Engine::LookAtConstraint>();
    // Copying the whole source lets later changes replace its node alone and keep its other
    // settings.
    if (_lookAtConstraint) _cs = _lookAtConstraint->GetSource(0);
    if (_animator) _animator->SetBool("walk", true);
}

void Monster::Stop() {
    _isFighting = false;
    if (_animator) _animator->SetBool("walk", false);
    if (!_lookAtConstraint) return;
    // A quarter of the full weight makes the turn towards the camera a partial one.
    _lookAtConstraint->weight = 0.25f;
    _cs.sourceNode = CAM && CAM->vlCamera ? CAM->vlCamera->GetNode() : nullptr;
    _lookAtConstraint->SetSource(0, _cs);
}

// Each nearer candidate overwrites the one before: distances 7, 4, 5 select 7, then 4, and pass
// over 5. If none qualifies, target keeps its value.
void Monster::SetTarget() {
    _clotherEnemy = SearchReach;
    const glm::vec3 here = GetNode()->Position();
    auto consider = [&](Monster* candidate) {
        const float d = glm::distance(candidate->GetNode()->Position(), here);
        if (d >= _clotherEnemy) return;
        _clotherEnemy = d;
        target = candidate;
        _cs.sourceNode = candidate->GetNode();
        if (!_lookAtConstraint) return;
        _lookAtConstraint->SetSource(0, _cs);
        _lookAtConstraint->SetEnabled(true);
    };
    // Entries that no longer exist are passed over (dead units have left the lists already).
    const std::vector<Engine::Ref<Monster>>* opponents = nullptr;
    // Each side searches the other's list, the same lists CheckDead removes units from.
    if (isEnemy && PLAYER)
        opponents = &PLAYER->playerTeam;
    else if (!isEnemy && GAME && GAME->map)
        opponents = &GAME->map->enemies;
    if (!opponents) return;
    for (const auto& candidate : *opponents)
        if (candidate) consider(candidate.Get());
}

void Monster::DealDamages() {
    if (!target) return;
    // Kept apart from target because the victim is still needed for the effect after CheckDead.
    Monster* victim = target.Get();
    // May go below zero: 3 hit points less a force of 5 leaves -2, which CheckDead treats like 0.
    victim->hp -= force;
    victim->CheckDead();
    Feedback::PlayEffectVaried("Punch" + std::to_string(Engine::Random::Range(1, 4)));
    // A victim killed above still stands: its removal takes effect at the end of the frame.
    SpawnEffect(fxHit, Shown(*victim) + glm::vec3(0, 0.5f, 0));
}

void Monster::CheckDead() {
    if (hp > 0) return;
    std::vector<Engine::Ref<Monster>>* team = nullptr;
    if (isEnemy && GAME && GAME->map)
        team = &GAME->map->enemies;
    else if (!isEnemy && PLAYER)
        team = &PLAYER->playerTeam;
    // The unit must be off its team before CheckWinOrLose runs, or the end check would still find
    // it in the list.
    if (team) {
        auto it = std::find_if(team->begin(), team->end(), [this](const auto& m) { return m.Raw() == this; });
        if (it != team->end()) team->erase(it);
    }
    if (GAME && GAME->map) GAME->map->CheckWinOrLose();
    SpawnEffect(fxDie, Shown(*this) + glm::vec3(0, 0.5f, 0));
    // Copies the picture from the unit's nodes, so it has to come before Destroy.
    if (auto* anim = GetNode()->GetComponentInChildren<MonsterAnim>()) anim->LeaveFallen();
    GetWorld()->Destroy(GetNode());
}

void Monster::Evoluate() {
    // The last stage of a chain has no evolution and stays as it is.
    if (!evolution) return;
    Engine::Node* self = GetNode();
    Engine::World* world = GetWorld();
    Monster* evolved = world->Instantiate(*evolution, self->Parent(), self->Position(), self->Rotation());
    Engine::Node* node = evolved->GetNode();
    // Starts almost invisible, and the tween grows it to the new stage's own desiredScale.
    node->SetLocalScale(glm::vec3(0.001f));
    Engine::Tweens::Scale(node, evolved->desiredScale, 0.25f).SetEase(Engine::Ease::OutQuart);
    Feedback::PlayEffectVaried("Evolution");
    // Until the frame ends the old and the new unit share the parent, so a place reads as two
    // dinosaurs with one leaving.
    world->Destroy(self);
}

} // namespace Velmora
