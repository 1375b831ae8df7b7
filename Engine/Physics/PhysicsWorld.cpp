/*
 * Answers box casts and sphere overlaps from a snapshot of the enabled colliders, and raises
 * trigger-enter calls in Run. Register and Unregister only edit the collider list and mark the
 * snapshot stale; Refresh, which the queries and Run call before reading it, rebuilds bodies,
 * bounds, trigger list and grid together, so one index means the same collider in all of them.
 * Refresh also logs what differs from the snapshot before, which lets callers keep an answer while
 * ChangedSince finds nothing in their region. Queries share scratch lists, so they cannot run side
 * by side.
 */
#include "Engine/Physics/PhysicsWorld.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Sweep.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <set>

namespace Engine {
namespace {

Bounds Union(const Bounds& a, const Bounds& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Distance along dir at which bounds moving that way first meet target (negative when they
// already do; infinite when never).
float BoundsEntry(const Bounds& moving, const glm::vec3& dir, const Bounds& target) {
    // The latest entry over the three axes wins: a gap of 4 at a direction component of 0.5 takes
    // 8 units. Exits are not looked at, so a finite value does not prove contact; Sweep settles
    // that.
    float enter = -PhysicsWorld::Infinity;
    for (int a = 0; a < 3; ++a) {
        if (dir[a] > 0)
            enter = std::max(enter, (target.min[a] - moving.max[a]) / dir[a]);
        else if (dir[a] < 0)
            enter = std::max(enter, (target.max[a] - moving.min[a]) / dir[a]);
        else if (target.min[a] > moving.max[a] || target.max[a] < moving.min[a])
            return PhysicsWorld::Infinity;
    }
    return enter;
}

// What a snapshot keeps of one collider is the same in both.
bool SameShape(const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.center == b.center && a.axes == b.axes && a.halfExtents == b.halfExtents &&
           a.radius == b.radius;
}

// The change log keeps this many entries; one refresh that changes more logs their union.
constexpr size_t MaxChanges = 1024, MaxChangesPerRevision = 64;

// Components are collected as Refs before the first call, because a handler may add or remove
// components or destroy the other collider; hence the checks are repeated for each one. An
// exception is logged and the remaining components still get their call.
void RaiseTriggerEnter(const Ref<Collider>& on, const Ref<Collider>& other) {
    if (!on || !other) return;
    Node* node = on->GetNode();
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < node->ComponentCount(); ++i)
        components.emplace_back(node->ComponentAt(i));
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || !other) continue;
        try {
            c->OnTriggerEnter(*other);
        } catch (const std::exception& e) {
            Log::Error(std::string("OnTriggerEnter threw: ") + e.what(),
                       std::string(c->TypeName()) + " on " + node->Name());
        } catch (...) {
            Log::Error("OnTriggerEnter threw an unknown exception",
                       std::string(c->TypeName()) + " on " + node->Name());
        }
    }
}

} // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* existing = world.GetSystem<PhysicsWorld>()) return *existing;
    return world.AddSystem(Phase::Physics, std::make_unique<PhysicsWorld>(world));
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.slot_ != Collider::NoSlot) return;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
    stale_ = true;
}

// Leaves a null hole instead of erasing, so the slots of the other colliders stay right until
// Refresh closes the gaps and renumbers. A collider that is not registered has NoSlot, which fails
// the size test.
void PhysicsWorld::Unregister(Collider& collider) {
    size_t slot = collider.slot_;
    if (slot >= colliders_.size() || colliders_[slot] != &collider) return;
    colliders_[slot] = nullptr;
    collider.slot_ = Collider::NoSlot;
    stale_ = true;
}

void PhysicsWorld::Refresh() {
    if (!stale_ && snapshotFrame_ == world_.FrameCount()) return;
    std::erase(colliders_, nullptr);
    // Instance ids grow with creation, so this is creation order (a re-enabled collider takes
    // its old place back).
    auto byId = [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); };
    if (!std::is_sorted(colliders_.begin(), colliders_.end(), byId))
        std::sort(colliders_.begin(), colliders_.end(), byId);

    // The old snapshot is kept for LogChanges, which reads its ids and shapes but not its collider
    // pointers, as those colliders may be gone.
    previous_.swap(bodies_);
    bodies_.clear();
    bounds_.clear();
    triggers_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        c->slot_ = i;
        Shape shape = c->WorldShape();
        bodies_.push_back({c, c->InstanceId(), shape});
        bounds_.push_back(shape.WorldBounds());
        if (c->isTrigger) triggers_.push_back(static_cast<uint32_t>(i));
    }
    grid_.Build(bounds_);
    LogChanges();
    stale_ = false;
    snapshotFrame_ = world_.FrameCount();
}

void PhysicsWorld::LogChanges() {
    // Both snapshots are in creation order: walked side by side by instance id.
    std::vector<Bounds> changed;
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < bodies_.size()) {
        // With ids 1, 2, 4 before and 2, 4, 5 now, this branch logs the old bounds of 1, the next
        // logs the new bounds of 5, and 2 and 4 are compared by shape. A moved collider logs both
        // places.
        if (j == bodies_.size() || (i < previous_.size() && previous_[i].id < bodies_[j].id)) {
            changed.push_back(previous_[i++].shape.WorldBounds());
        } else if (i == previous_.size() || bodies_[j].id < previous_[i].id) {
            changed.push_back(bounds_[j++]);
        } else {
            if (!SameShape(previous_[i].shape, bodies_[j].shape)) {
                changed.push_back(previous_[i].shape.WorldBounds());
                changed.push_back(bounds_[j]);
            }
            ++i, ++j;
        }
    }
    // An unchanged snapshot keeps its number, so answers kept by callers stay good.
    if (changed.empty()) return;
    ++revision_;
    // Forty moved colliders make 80 boxes, which is over the limit, so one union is logged; that
    // may report changes where none happened but misses none.
    if (changed.size() > MaxChangesPerRevision) {
        Bounds all = changed.front();
        for (const Bounds& b : changed)
            all = Union(all, b);
        changed.assign(1, all);
    }
    for (const Bounds& b : changed)
        LogChange(b);
}

void PhysicsWorld::LogChange(const Bounds& bounds) {
    if (changes_.size() >= MaxChanges) {
        // The older half goes; a question about a revision before it is answered "changed".
        const auto keep = changes_.begin() + static_cast<long>(MaxChanges / 2);
        // Some entries of this revision may remain, but a question about an earlier one can no
        // longer be answered from the list.
        forgotten_ = std::prev(keep)->revision;
        changes_.erase(changes_.begin(), keep);
    }
    changes_.push_back({revision_, bounds});
}

uint64_t PhysicsWorld::Revision() {
    Refresh();
    return revision_;
}

// Does not refresh: call Revision first to take in the latest moves. Revisions in the log never
// fall, so the backward walk can stop at the first one not newer.
bool PhysicsWorld::ChangedSince(uint64_t revision, const Bounds& region) const {
    if (revision < forgotten_) return true;
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->revision > revision; ++it)
        if (it->bounds.Intersects(region)) return true;
    return false;
}

Bounds PhysicsWorld::SweepRegion(const Shape& box, const glm::vec3& dir, float maxDistance) {
    const Bounds start = box.WorldBounds();
    Bounds region = start;
    // Only the side facing the motion is pushed out: with direction x at -0.6 and distance 10,
    // min.x drops by 6 and max.x stays.
    for (int a = 0; a < 3; ++a) {
        // Written per axis: a zero component times an infinite distance must stay zero.
        if (dir[a] > 0)
            region.max[a] = start.max[a] + (std::isinf(maxDistance) ? Infinity : dir[a] * maxDistance);
        if (dir[a] < 0)
            region.min[a] = start.min[a] - (std::isinf(maxDistance) ? Infinity : -dir[a] * maxDistance);
    }
    return region;
}

// The result is the shared candidates_ list, valid until the next call. Sorting the indices gives
// creation order, whatever order the grid found them in.
const std::vector<uint32_t>& PhysicsWorld::Candidates(const Bounds& region) {
    candidates_.clear();
    grid_.Query(region, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    return candidates_;
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                           RaycastHit& hit, const glm::quat& orientation, float maxDistance) {
    float length = glm::length(direction);
    // Written as negations so that NaN is refused too; hit is left untouched.
    if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
    glm::vec3 dir = direction / length;
    Refresh();

    Shape cast = Shape::Box(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents));
    Bounds start = cast.WorldBounds();
    Bounds region = SweepRegion(cast, dir, maxDistance);

    // Candidates in order of where the cast's bounds first reach theirs (a lower bound of the
    // true contact), so the search stops once the nearest hit is nearer than any left.
    ordered_.clear();
    for (uint32_t i : Candidates(region)) {
        float reach = BoundsEntry(start, dir, bounds_[i]);
        // Strictly less also drops targets that are never reached when maxDistance is infinite.
        if (reach < maxDistance) ordered_.push_back({reach, i});
    }
    std::sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
        return a.reach < b.reach || (a.reach == b.reach && a.index < b.index);
    });
    const Body* best = nullptr;
    SweepSpan bestSpan{};
    for (const Ordered& o : ordered_) {
        // Equal reach goes on, since it may still tie; ties go to the earlier body, meaning the
        // older collider.
        if (best && o.reach > bestSpan.enter) break;
        auto span = Sweep(cast, dir, maxDistance, bodies_[o.index].shape);
        if (!span || span->enter < 0) continue; // missed, or overlapping where the cast starts
        if (!best || span->enter < bestSpan.enter ||
            (span->enter == bestSpan.enter && &bodies_[o.index] < best)) {
            best = &bodies_[o.index];
            bestSpan = *span;
        }
    }
    if (!best) return false;
    hit.collider = best->collider;
    hit.distance = bestSpan.enter;
    hit.point = best->shape.ClosestPoint(center + dir * bestSpan.enter);
    hit.normal = bestSpan.normal;
    return true;
}

bool PhysicsWorld::BoxCastReaches(uint64_t colliderId, const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::vec3& direction, const glm::quat& orientation,
                                  float maxDistance) {
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
    glm::vec3 dir = direction / length;
    Refresh();
    // The binary search relies on bodies_ being sorted by instance id.
    auto body = std::lower_bound(bodies_.begin(), bodies_.end(), colliderId,
                                 [](const Body& b, uint64_t id) { return b.id < id; });
    if (body == bodies_.end() || body->id != colliderId) return false;
    // The same tests as BoxCast's for one candidate.
    Shape cast = Shape::Box(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents));
    if (!(BoundsEntry(cast.WorldBounds(), dir, bounds_[static_cast<size_t>(body - bodies_.begin())]) <
          maxDistance))
        return false;
    auto span = Sweep(cast, dir, maxDistance, body->shape);
    return span && span->enter >= 0;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
    Refresh();
    Shape sphere = Shape::Sphere(center, std::abs(radius));
    std::vector<Collider*> found;
    for (uint32_t i : Candidates(sphere.WorldBounds()))
        if (Overlaps(sphere, bodies_[i].shape)) found.push_back(bodies_[i].collider);
    return found;
}

void PhysicsWorld::FindTriggerContacts(std::vector<Contact>& contacts) {
    for (uint32_t t : triggers_) {
        const Body& trigger = bodies_[t];
        Collider* tc = trigger.collider;
        Shape from = trigger.shape;
        // Only a sweep made in the step just before counts; otherwise the trigger starts at its
        // present place and covers no distance. Only the centre goes back: the present axes and
        // size are used along the whole path.
        if (tc->sweptAtStep_ >= 0 && tc->sweptAtStep_ == step_ - 1) from.center = tc->lastCenter_;
        glm::vec3 travel = trigger.shape.center - from.center;
        float length = glm::length(travel);
        glm::vec3 dir = length > 1e-7f ? travel / length : glm::vec3(0.0f);
        for (uint32_t o : Candidates(Union(from.WorldBounds(), trigger.shape.WorldBounds()))) {
            const Body& other = bodies_[o];
            if (o == t || other.collider->GetNode() == tc->GetNode()) continue;
            if (!Sweep(from, dir, length, other.shape)) continue;
            // Lower id first, so two triggers that find each other give the same key.
            contacts.push_back(
                {std::min(trigger.id, other.id), std::max(trigger.id, other.id), tc, other.collider});
        }
    }
}

void PhysicsWorld::Run(World&) {
    Refresh();
    std::vector<Contact> contacts;
    FindTriggerContacts(contacts);

    std::vector<std::pair<uint64_t, uint64_t>> now;
    now.reserve(contacts.size());
    for (const Contact& c : contacts)
        now.emplace_back(c.first, c.second);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // Two triggers meet from both sides; the pair is raised once.
    std::set<std::pair<uint64_t, uint64_t>> raised;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    for (const Contact& c : contacts) {
        std::pair<uint64_t, uint64_t> key(c.first, c.second);
        if (std::binary_search(touching_.begin(), touching_.end(), key) || !raised.insert(key).second)
            continue;
        entered.emplace_back(c.trigger, c.other);
    }
    // Pairs that parted drop out here, so meeting again raises a new enter.
    touching_ = std::move(now);

    // Stamped with the step number before it grows: a trigger swept in step 7 matches step_ - 1
    // when step_ is 8.
    for (uint32_t t : triggers_) {
        bodies_[t].collider->lastCenter_ = bodies_[t].shape.center;
        bodies_[t].collider->sweptAtStep_ = step_;
    }
    ++step_;
    stale_ = true;

    // Handlers run last, because they may query or change colliders and so rebuild bodies_ and
    // triggers_. By now the pairs are held as Refs and the step's state is complete.
    for (auto& [trigger, other] : entered) {
        RaiseTriggerEnter(trigger, other);
        RaiseTriggerEnter(other, trigger);
    }
}

} // namespace Engine
