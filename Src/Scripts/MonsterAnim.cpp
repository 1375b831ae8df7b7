/*
 * Draws a unit's pictures independently of how its node turns, so that bob, lunge, growth and
 * staging never alter the position the fight measures. Start records the placements at rest, and
 * LateUpdate works out this frame's motion and growth before Pose writes the body, shadow and ring
 * in world space. Stage stores an offset and heading from outside and poses at once. In the other
 * direction, the attack animation's event passes through HitTarget to the unit's DealDamages, and
 * LateUpdate notices a loss of hit points by comparing them with the last frame's.
 */
#include "Src/Scripts/MonsterAnim.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/TimedEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Velmora {

void MonsterAnim::Fields(Engine::FieldIO& io) {
    io("body", body);
    io("shadow", shadow);
    io("ring", ring);
    io("bobHeight", bobHeight);
    io("lungeDistance", lungeDistance);
    io("flashDuration", flashDuration);
    io("flashColor", flashColor);
    io("playerColor", playerColor);
    io("enemyColor", enemyColor);
    io("enemyTint", enemyTint);
    io("battleGrowth", battleGrowth);
    io("enemyGrowth", enemyGrowth);
    io("fallDuration", fallDuration);
}

// An unset node yields zero position and no rotation, so Pose can read shadowRest_ even without a
// shadow; the ground height is then 0.
MonsterAnim::Rest MonsterAnim::RestOf(const Engine::Ref<Engine::Node>& node) {
    return node ? Rest{node->LocalPosition(), node->LocalRotation()} : Rest{};
}

void MonsterAnim::Start() {
    Engine::Node* self = GetNode();
    _monster = self->GetComponentInParent<Monster>();
    animator_ = self->GetComponent<Engine::Animator>();
    restRotation_ = self->Rotation();
    lastPosition_ = self->Position();
    // Starting from the current value keeps the first frame from flashing.
    if (_monster) lastHp_ = _monster->hp;
    bodyRest_ = RestOf(body);
    shadowRest_ = RestOf(shadow);
    ringRest_ = RestOf(ring);
    if (body) bodyRenderer_ = body->GetComponent<Engine::SpriteRenderer>();
    if (bodyRenderer_) bodyColor_ = bodyRenderer_->color;
}

bool MonsterAnim::OnAnimationEvent(const std::string& function) {
    if (function != "HitTarget") return false;
    HitTarget();
    return true;
}

void MonsterAnim::HitTarget() {
    if (_monster) _monster->DealDamages();
    if (CAM) CAM->CamShake(0.1f, 0.025f);
}

Engine::Color MonsterAnim::SideColor() const {
    return _monster && _monster->isEnemy ? enemyColor : playerColor;
}

void MonsterAnim::MarkSide() {
    // The board flags its enemies after their creation, so the side is read on the first pose.
    if (sideMarked_ || !_monster) return;
    // The tint multiplies bodyColor_, so it must be applied once: a second pass would take a red
    // of 0.74 down to about 0.55.
    sideMarked_ = true;
    if (ring)
        if (auto* picture = ring->GetComponent<Engine::SpriteRenderer>()) picture->color = SideColor();
    // The tint goes into bodyColor_ and not the renderer, whose colour LateUpdate rewrites from it
    // each frame.
    if (!bodyRenderer_ || !_monster->isEnemy) return;
    bodyRenderer_->flipX = true;
    bodyColor_ = bodyColor_ * enemyTint;
}

glm::vec3 MonsterAnim::TopPoint() const {
    if (!body || !bodyRenderer_) return GetNode()->Position();
    glm::vec3 up(0, 1, 0);
    // A billboard faces the camera, so its top lies along the camera's up and not the world's.
    if (bodyRenderer_->billboard && CAM && CAM->vlCamera) up = CAM->vlCamera->GetNode()->Up();
    // Half the drawn height above the centre: size 2 at world scale 1.7 gives 1.7.
    return body->Position() + up * (0.5f * bodyRenderer_->size.y * body->LossyScale().y);
}

bool MonsterAnim::InBattle() const {
    if (!_monster) return false;
    if (_monster->_isFighting) return true;
    // From the end of the tile phase: the board clears and both lines face each other, and
    // they stay so through the end screen, until the level is left.
    return GAME && GAME->map && GAME->state() != States::Home && PLAYER && PLAYER->TilePhaseEnded();
}

void MonsterAnim::LeaveFallen() const {
    if (!body || !bodyRenderer_ || !bodyRenderer_->sprite || !GAME || !GAME->map) return;
    // Hung under the map because the unit's own node is about to be destroyed.
    Engine::Node* node = GetWorld()->CreateNode("Fallen", GAME->map->GetNode());
    node->SetPosition(body->Position());
    node->SetLocalScale(body->LossyScale());
    auto* picture = node->AddComponent<Engine::SpriteRenderer>();
    // Everything needed is copied now, so the fallen picture does not depend on the unit.
    picture->sprite = bodyRenderer_->sprite;
    picture->size = bodyRenderer_->size;
    picture->billboard = bodyRenderer_->billboard;
    picture->flipX = bodyRenderer_->flipX;
    picture->color = Engine::Color{0.55f, 0.5f, 0.5f, 1.0f};
    // Sinks to the ground as it shrinks and fades.
    const float height = bodyRenderer_->size.y * body->LossyScale().y;
    Engine::Tweens::Move(node, body->Position() - glm::vec3(0, 0.45f * height, 0), fallDuration)
        .SetEase(Engine::Ease::InQuad);
    auto* fade = node->AddComponent<TimedEffect>();
    fade->lifetime = fallDuration;
    fade->endScale = 0.35f;
}

void MonsterAnim::Stage(const glm::vec3& offset, const glm::vec3& heading) {
    // Height is dropped: staging only shifts and turns a unit along the ground.
    stageOffset_ = glm::vec3(offset.x, 0, offset.z);
    stageHeading_ = glm::vec3(heading.x, 0, heading.z);
    Pose();
}

glm::vec3 MonsterAnim::ShownPosition() const {
    return GetNode()->Position() + stageOffset_;
}

float MonsterAnim::Footprint() const {
    const auto* picture = ring ? ring->GetComponent<Engine::SpriteRenderer>() : nullptr;
    const float size = picture ? picture->size.x : 1.0f;
    // Half the ring's width, scaled: a ring 1.2 wide at scale 1 and growth 1.7 covers a radius of
    // 1.02.
    return 0.5f * size * GetNode()->LossyScale().x * growth_;
}

// The stage's heading wins, then the unit's forward flattened to the ground. A forward pointing
// straight up or down has no ground direction, so the rest rotation supplies one; the length tests
// also prevent a division by zero.
glm::vec3 MonsterAnim::Heading() const {
    if (const float length = glm::length(stageHeading_); length > 1e-5f) return stageHeading_ / length;
    glm::vec3 forward = GetNode()->Forward();
    forward.y = 0;
    const float length = glm::length(forward);
    return length > 1e-5f ? forward / length : restRotation_ * glm::vec3(0, 0, 1);
}

void MonsterAnim::Place(const Engine::Ref<Engine::Node>& node, const Rest& rest,
                        const glm::vec3& offset) const {
    if (!node) return;
    Engine::Node* self = GetNode();
    // Uniform scale: the unit grows in and out of places as a whole.
    const float scale = self->LossyScale().x;
    // Written in world space from restRotation_, which cancels the turn the pictures would inherit
    // from the node. Offsets scale too: a bob of 0.08 on a unit of scale 2 rises 0.16.
    node->SetPosition(ShownPosition() + restRotation_ * (rest.position * scale) + offset * scale);
    node->SetRotation(restRotation_ * rest.rotation);
}

void MonsterAnim::Pose() {
    // Grows about the feet: the shadow marks the ground under the picture.
    const glm::vec3 ground(0, shadowRest_.position.y, 0);
    Rest grown = bodyRest_;
    // With the ground at 0 and the body resting at 0.5, a growth of 1.7 puts it at 0.85, so the
    // feet stay down.
    grown.position = ground + growth_ * (bodyRest_.position - ground);
    const glm::vec3 step = Heading() * lunge_;
    // Only the body bobs; shadow and ring follow the lunge but stay on the ground.
    Place(body, grown, step + glm::vec3(0, bob_, 0));
    Place(shadow, shadowRest_, step);
    Place(ring, ringRest_, step);
    for (const auto& part : {body, shadow, ring})
        if (part) part->SetLocalScale(glm::vec3(growth_));
}

void MonsterAnim::LateUpdate() {
    Engine::Node* self = GetNode();
    // The look-at turns the unit after the late steps; placing it now (the result depends only
    // on this frame's positions) poses the pictures against this frame's heading, not the last.
    if (auto* lookAt = self->GetComponent<Engine::LookAtConstraint>();
        lookAt && lookAt->IsActiveAndEnabled() && lookAt->constraintActive)
        lookAt->Apply();

    const glm::vec3 position = self->Position();
    const bool moved = glm::distance(position, lastPosition_) > 1e-5f;
    lastPosition_ = position;
    // Cleared every frame, so leaving the walk or attack state returns the pictures to rest.
    bob_ = lunge_ = 0;
    if (animator_) {
        // The walk's absolute sine gives two bobs per cycle, peaking at t = 0.25 and 0.75. The
        // lunge peaks at t = 0.5 and is back at 0 by t = 1, where the clamp holds it.
        const float t = animator_->NormalizedTime();
        if (moved && animator_->IsInState(WalkState))
            bob_ = bobHeight * std::abs(std::sin(glm::two_pi<float>() * t));
        else if (animator_->IsInState(AttackState))
            lunge_ = lungeDistance * std::sin(glm::pi<float>() * std::clamp(t, 0.0f, 1.0f));
    }
    MarkSide();
    const float goal = !InBattle() ? 1.0f : (_monster && _monster->isEnemy ? enemyGrowth : battleGrowth);
    // Closes a share of the gap per frame: at 60 frames a second 8/60, about 0.13, so growing from
    // 1 to 1.7 begins with a step of about 0.09. The cap at 1 stops a frame longer than 0.125
    // seconds from overshooting.
    growth_ += (goal - growth_) * std::min(1.0f, 8.0f * GetWorld()->DeltaTime());
    if (std::abs(goal - growth_) < 1e-3f) growth_ = goal;
    // Off the battle the unit stands on its own spot again.
    if (!InBattle()) stageOffset_ = stageHeading_ = glm::vec3(0.0f);
    Pose();

    if (_monster) {
        // Only a drop flashes; a rise in hit points just updates lastHp_.
        if (_monster->hp < lastHp_) flashLeft_ = flashDuration;
        lastHp_ = _monster->hp;
    }
    if (bodyRenderer_)
        bodyRenderer_->color =
            flashLeft_ > 0 ? Lerp(bodyColor_, flashColor, flashLeft_ / flashDuration) : bodyColor_;
    // Counted down after colouring, so the frame that notices the hit shows flashColor in full.
    flashLeft_ = std::max(0.0f, flashLeft_ - GetWorld()->DeltaTime());
}

} // namespace Velmora
