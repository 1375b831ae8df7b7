/*
 * Turns a node toward the weighted average position of its source nodes. The local rotation saved
 * in Awake is the resting pose, and Apply blends from it toward the aim by the constraint's
 * weight. Enabling and disabling add the constraint to the LookAtSystem and take it out again.
 * When there is nothing usable to aim at, Apply leaves the rotation as it is.
 */
#include "Engine/Animation/LookAtConstraint.h"

#include "Engine/Animation/LookAtSystem.h"
#include "Engine/FieldIO.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ConstraintSource::Fields(FieldIO& io) {
    io("sourceNode", sourceNode);
    io("weight", weight);
}

void LookAtConstraint::Fields(FieldIO& io) {
    io("weight", weight);
    io("constraintActive", constraintActive);
    io("horizontalOnly", horizontalOnly);
    io("sources", sources_);
}

void LookAtConstraint::Awake() {
    rotationAtRest_ = GetNode()->LocalRotation();
}

void LookAtConstraint::OnEnable() {
    LookAtSystem::Of(*GetWorld()).Add(*this);
}

void LookAtConstraint::OnDisable() {
    if (World* world = GetWorld())
        if (auto* system = world->GetSystem<LookAtSystem>()) system->Remove(*this);
}

ConstraintSource LookAtConstraint::GetSource(size_t index) const {
    return index < sources_.size() ? sources_[index] : ConstraintSource{};
}

// An index past the end appends without leaving a gap: with 2 sources, index 5 stores at 2.
void LookAtConstraint::SetSource(size_t index, const ConstraintSource& source) {
    if (index < sources_.size())
        sources_[index] = source;
    else
        sources_.push_back(source);
}

void LookAtConstraint::RemoveSource(size_t index) {
    if (index < sources_.size()) sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(index));
}

void LookAtConstraint::Apply() {
    glm::vec3 sum(0.0f);
    float total = 0;
    for (const ConstraintSource& s : sources_) {
        Node* n = s.sourceNode.Get();
        if (!n || s.weight <= 0) continue;
        sum += n->Position() * s.weight;
        total += s.weight;
    }
    // Also prevents a division by zero below. Sources at x 0 with weight 1 and x 4 with weight 3
    // average to x 3.
    if (total <= 0) return;
    Node& node = *GetNode();
    glm::vec3 direction = sum / total - node.Position();
    if (horizontalOnly) direction.y = 0;
    // Normalizing a vector of almost no length would give an unusable direction.
    if (glm::length(direction) < 1e-6f) return;
    direction = glm::normalize(direction);

    // Straight up or down has no upright aim; the node's own axes settle the roll instead.
    glm::vec3 up(0, 1, 0);
    for (const glm::vec3& candidate : {glm::vec3(0, 1, 0), node.Forward(), node.Up()}) {
        up = candidate;
        if (std::abs(glm::dot(direction, glm::normalize(candidate))) < 0.999f) break;
    }
    glm::quat aim = glm::quatLookAtLH(direction, up);
    // The aim is in world space, but the node stores its rotation relative to its parent.
    if (Node* parent = node.Parent()) aim = glm::inverse(parent->Rotation()) * aim;
    // Blending from the rest pose, not the current rotation, keeps a weight of 0.25 at a quarter
    // of the way instead of creeping closer with each call.
    node.SetLocalRotation(glm::normalize(glm::slerp(rotationAtRest_, aim, std::clamp(weight, 0.0f, 1.0f))));
}

} // namespace Engine
