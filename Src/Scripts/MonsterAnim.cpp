#include "Src/Scripts/MonsterAnim.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/FieldIO.h"
#include "Engine/Render/Renderer.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Monster.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Velmora {

void MonsterAnim::Fields(Engine::FieldIO& io) {
    io("body", body);
    io("shadow", shadow);
    io("bobHeight", bobHeight);
    io("lungeDistance", lungeDistance);
    io("flashDuration", flashDuration);
    io("flashColor", flashColor);
}

MonsterAnim::Rest MonsterAnim::RestOf(const Engine::Ref<Engine::Node>& node) {
    return node ? Rest{node->LocalPosition(), node->LocalRotation()} : Rest{};
}

void MonsterAnim::Start() {
    Engine::Node* self = GetNode();
    _monster = self->GetComponentInParent<Monster>();
    animator_ = self->GetComponent<Engine::Animator>();
    restRotation_ = self->Rotation();
    lastPosition_ = self->Position();
    if (_monster) lastHp_ = _monster->hp;
    bodyRest_ = RestOf(body);
    shadowRest_ = RestOf(shadow);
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

glm::vec3 MonsterAnim::Heading() const {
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
    node->SetPosition(self->Position() + restRotation_ * (rest.position * scale) + offset * scale);
    node->SetRotation(restRotation_ * rest.rotation);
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
    float bob = 0, lunge = 0;
    if (animator_) {
        const float t = animator_->NormalizedTime();
        if (moved && animator_->IsInState(WalkState))
            bob = bobHeight * std::abs(std::sin(glm::two_pi<float>() * t));
        else if (animator_->IsInState(AttackState))
            lunge = lungeDistance * std::sin(glm::pi<float>() * std::clamp(t, 0.0f, 1.0f));
    }
    const glm::vec3 step = Heading() * lunge;
    Place(body, bodyRest_, step + glm::vec3(0, bob, 0));
    Place(shadow, shadowRest_, step);

    if (_monster) {
        if (_monster->hp < lastHp_) flashLeft_ = flashDuration;
        lastHp_ = _monster->hp;
    }
    if (bodyRenderer_)
        bodyRenderer_->color =
            flashLeft_ > 0 ? Lerp(bodyColor_, flashColor, flashLeft_ / flashDuration) : bodyColor_;
    flashLeft_ = std::max(0.0f, flashLeft_ - GetWorld()->DeltaTime());
}

} // namespace Velmora
