#pragma once
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

// Queries on the current world's colliders (see PhysicsWorld); without a current world they
// find nothing.
class Physics {
public:
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = PhysicsWorld::Infinity);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);
    static void SyncTransforms();
};

} // namespace Engine
