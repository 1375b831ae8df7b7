/*
 * Enters colliders in their world's PhysicsWorld while they are enabled, and splits a node's
 * matrix into perpendicular unit axes and scale for the shapes.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/World.h"

namespace Engine {
namespace {

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    glm::vec3 other = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(other, v));
}

} // namespace

void Collider::Fields(FieldIO& io) {
    io("isTrigger", isTrigger);
}

void Collider::OnEnable() {
    // Forgets the last swept place, so a trigger enabled again does not sweep across from where it
    // was disabled.
    sweptAtStep_ = -1;
    if (World* w = GetWorld()) PhysicsWorld::Of(*w).Register(*this);
}

void Collider::OnDisable() {
    // Looks the system up without Of, which would create one just to unregister.
    if (World* w = GetWorld())
        if (auto* physics = w->GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

Collider::Frame Collider::NodeFrame() const {
    Frame f;
    f.matrix = GetNode()->LocalToWorld();
    glm::vec3 x(f.matrix[0]), y(f.matrix[1]), z(f.matrix[2]);
    f.scale = {glm::length(x), glm::length(y), glm::length(z)};
    // A skewed matrix (non-uniform scale under a rotated parent) is squared up; a box stays a box.
    glm::vec3 ex = f.scale.x > 1e-12f ? x / f.scale.x : glm::vec3(1, 0, 0);
    glm::vec3 ey = y - ex * glm::dot(y, ex);
    float eyLength = glm::length(ey);
    ey = eyLength > 1e-12f ? ey / eyLength : AnyPerpendicular(ex);
    glm::vec3 ez = glm::cross(ex, ey);
    // A mirrored scale keeps its side, so the axes may be left-handed.
    if (glm::dot(ez, z) < 0) ez = -ez;
    f.axes = glm::mat3(ex, ey, ez);
    return f;
}

} // namespace Engine
