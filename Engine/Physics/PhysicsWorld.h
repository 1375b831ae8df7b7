#pragma once
#include "Engine/Physics/BroadPhaseGrid.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/Shape.h"
#include "Engine/System.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>
#include <vector>

namespace Engine {

class Collider;

// The colliders of one world, the queries over them, and the trigger-enter notifications run
// in each physics step. Created with the world's first collider.
//
// Queries read colliders' placements from a snapshot taken at the first query after the last
// physics step, frame start or collider change (enable, disable); call SyncTransforms after
// moving colliders to have later queries of the same frame see them.
class PhysicsWorld final : public System {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static PhysicsWorld& Of(World& world);
    explicit PhysicsWorld(World& world) : world_(world) {}

    // Sweeps an oriented box from center along direction. Colliders the box already overlaps
    // where it starts do not count; the nearest other one is reported (triggers included).
    bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                 RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                 float maxDistance = Infinity);
    // Whether the box swept as BoxCast does reaches the collider with this instance id (false
    // when it is no longer in the snapshot): a cast that hit it would hit again.
    bool BoxCastReaches(uint64_t colliderId, const glm::vec3& center, const glm::vec3& halfExtents,
                        const glm::vec3& direction, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = Infinity);
    // Colliders overlapping the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);
    void SyncTransforms() { stale_ = true; }

    // The snapshot queries read now: a number that grows whenever a collider was added, removed
    // or moved (or changed its shape) since the snapshot before.
    uint64_t Revision();
    // Whether, after the snapshot numbered revision, a collider was added, removed or moved
    // within region (where it was or where it is now). True when that is too long ago to tell.
    bool ChangedSince(uint64_t revision, const Bounds& region) const;
    // The region a box swept from center along direction (unit length) for maxDistance passes.
    static Bounds SweepRegion(const Shape& box, const glm::vec3& direction, float maxDistance);

    // Trigger pass: each trigger sweeps from its placement at the previous step to the current
    // one, so a fast trigger meets everything it passed.
    void Run(World& world) override;

    // Called by colliders as they are enabled and disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    struct Body {
        Collider* collider;
        uint64_t id;
        Shape shape;
    };
    struct Ordered {
        float reach;
        uint32_t index;
    };
    struct Contact {
        uint64_t first, second; // ids, lower first
        Collider* trigger;
        Collider* other;
    };

    void Refresh();
    // Logs where the new snapshot differs from the one before (previous_).
    void LogChanges();
    void LogChange(const Bounds& bounds);
    // Candidate indices into bodies_ for a region.
    const std::vector<uint32_t>& Candidates(const Bounds& region);
    void FindTriggerContacts(std::vector<Contact>& contacts);
    void Notify(const std::vector<Contact>& entered);

    World& world_;
    std::vector<Collider*> colliders_; // enabled colliders; holes are null until the next refresh
    bool stale_ = true;
    long long snapshotFrame_ = -1;
    long long step_ = 0;
    std::vector<Body> bodies_;   // in creation order
    std::vector<Body> previous_; // the snapshot before, to tell what changed
    struct Change {
        uint64_t revision;
        Bounds bounds;
    };
    uint64_t revision_ = 0;
    std::vector<Change> changes_; // oldest first, within the last revisions
    uint64_t forgotten_ = 0;      // changes up to this revision are no longer listed
    std::vector<Bounds> bounds_;
    std::vector<uint32_t> triggers_;
    BroadPhaseGrid grid_;
    std::vector<uint32_t> candidates_;
    std::vector<Ordered> ordered_;
    std::vector<std::pair<uint64_t, uint64_t>>
        touching_; // trigger pairs overlapping at the last step, sorted
};

} // namespace Engine
