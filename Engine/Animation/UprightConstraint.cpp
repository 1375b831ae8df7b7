/*
 * Picks one of four quarter turns about z by testing where each would point the node's y axis
 * against the camera's up. Awake must record the rest rotation first, as each turn is built from
 * it and not from the node's present rotation, so errors don't pile up.
 */
#include "Engine/Animation/UprightConstraint.h"

#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"

#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

glm::quat Turned(const glm::quat& rest, int turns) {
    return rest * glm::angleAxis(glm::half_pi<float>() * static_cast<float>(turns), glm::vec3(0, 0, 1));
}

} // namespace

void UprightConstraint::Fields(FieldIO& io) {
    io("camera", camera);
}

void UprightConstraint::Awake() {
    rest_ = GetNode()->LocalRotation();
}

void UprightConstraint::OnDisable() {
    if (turns_ == 0) return;
    turns_ = 0;
    GetNode()->SetLocalRotation(rest_);
}

void UprightConstraint::LateUpdate() {
    if (!camera) return;
    Node& node = *GetNode();
    const glm::vec3 up = camera->GetNode()->Up();
    const glm::quat parent = node.Parent() ? node.Parent()->Rotation() : glm::quat(1, 0, 0, 0);
    auto upness = [&](int turns) { return glm::dot(parent * Turned(rest_, turns) * glm::vec3(0, 1, 0), up); };
    int best = turns_;
    // A turn must beat the best so far by 0.001. With the view rolled 45 degrees two turns both
    // score about 0.707, so the current one stays and the node doesn't flicker between them.
    for (int turns = 0; turns < 4; ++turns)
        if (upness(turns) > upness(best) + 1e-3f) best = turns;
    if (best == turns_) return;
    turns_ = best;
    node.SetLocalRotation(Turned(rest_, best));
}

} // namespace Engine
