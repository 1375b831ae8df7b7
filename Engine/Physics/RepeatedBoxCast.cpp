/*
 * Keeps the answer of one box sweep and gives it again while nothing relevant has changed. Hits
 * asks Revision first, which also refreshes the snapshot, so the checks and a new cast see the
 * same one. A full cast stores the inputs, the answer, the collider's id and the swept region
 * together; the next call is judged against them.
 */
#include "Engine/Physics/RepeatedBoxCast.h"

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/World.h"

namespace Engine {

bool RepeatedBoxCast::Same(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                           const glm::quat& orientation, float maxDistance) const {
    return center == center_ && halfExtents == halfExtents_ && direction == direction_ &&
           orientation == orientation_ && maxDistance == maxDistance_;
}

bool RepeatedBoxCast::Hits(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                           const glm::quat& orientation, float maxDistance) {
    World* world = World::Current();
    if (!world) return false;
    PhysicsWorld& physics = PhysicsWorld::Of(*world);
    const uint64_t revision = physics.Revision();
    // Numbers only grow within one physics world, so a smaller one means another world at the same
    // address. After a kept hit, hitId_ need not be the nearest collider any more, which is enough
    // for yes or no.
    if (&physics == physics_ && revision >= revision_ &&
        Same(center, halfExtents, direction, orientation, maxDistance) &&
        (!physics.ChangedSince(revision_, region_) ||
         (hit_ &&
          physics.BoxCastReaches(hitId_, center, halfExtents, direction, orientation, maxDistance)))) {
        // Still the answer at this snapshot: later questions look only at later changes.
        revision_ = revision;
        return hit_;
    }
    RaycastHit hit;
    hit_ = physics.BoxCast(center, halfExtents, direction, hit, orientation, maxDistance);
    hitId_ = hit_ ? hit.collider->InstanceId() : 0;
    physics_ = &physics;
    revision_ = revision;
    center_ = center, halfExtents_ = halfExtents, direction_ = direction;
    orientation_ = orientation, maxDistance_ = maxDistance;
    // The region the cast looked at, worked out as BoxCast does.
    const float length = glm::length(direction);
    const Shape box = Shape::Box(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents));
    // A zero direction has no path, so the box's own bounds are stored.
    region_ =
        length > 1e-12f ? PhysicsWorld::SweepRegion(box, direction / length, maxDistance) : box.WorldBounds();
    return hit_;
}

} // namespace Engine
