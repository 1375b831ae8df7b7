#pragma once
#include "Engine/Physics/PhysicsWorld.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// One box sweep asked again and again on the current world (a covered tile looking up at every
// physics step). It is cast again only when the sweep itself changed, or a collider was added,
// removed or moved within its reach, since the last cast; otherwise the last answer holds, and
// it is the answer a new cast would give. After a change, a sweep that hit still hits while the
// collider it hit is still in its way (a tile above swelling), which needs no full cast.
class RepeatedBoxCast {
public:
    // As Physics::BoxCast, for whether it hits anything.
    bool Hits(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
              const glm::quat& orientation, float maxDistance = PhysicsWorld::Infinity);

private:
    bool Same(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
              const glm::quat& orientation, float maxDistance) const;

    PhysicsWorld* physics_ = nullptr; // of the last cast; none before the first
    uint64_t revision_ = 0;
    bool hit_ = false;
    uint64_t hitId_ = 0; // instance id of the collider the last full cast hit
    glm::vec3 center_{0.0f}, halfExtents_{0.0f}, direction_{0.0f};
    glm::quat orientation_{1, 0, 0, 0};
    float maxDistance_ = 0.0f;
    Bounds region_;
};

} // namespace Engine
