/*
 * Forwards each static call to the PhysicsWorld of the current world, fetched anew through Of on
 * every call, which creates the system when the world has none yet; with no current world,
 * SyncTransforms does nothing.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/World.h"

namespace Engine {

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance) {
    World* w = World::Current();
    return w && PhysicsWorld::Of(*w).BoxCast(center, halfExtents, direction, hit, orientation, maxDistance);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius) {
    World* w = World::Current();
    return w ? PhysicsWorld::Of(*w).OverlapSphere(center, radius) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    if (World* w = World::Current()) PhysicsWorld::Of(*w).SyncTransforms();
}

} // namespace Engine
