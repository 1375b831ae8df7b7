/*
 * Turns queued screen touches into calls on buttons and drag handlers. The public touch entries
 * only append to the queue; Run empties it and hands each event to Down, Move or Release, which
 * share the state of the one touch being held. Down picks the target by hit testing, and later
 * events go to that same target wherever the point is. Hit testing converts the point into each
 * element's own frame, directly on a screen canvas and through a camera ray on a world canvas,
 * over a list that is rebuilt only when the scene revision changes.
 */
#include "Engine/Input/TouchInput.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Input/DragHandler.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {
namespace {

// Relative depth under which two world-space elements count as level (the later one is on top).
constexpr float DepthTolerance = 1e-4f;

// Persistent roots come after the scene's, so their elements win ties in TargetAt, while
// PressButton finds a scene button of the same name first.
std::vector<Node*> AllRoots(const World& world) {
    std::vector<Node*> roots = world.RootNodes();
    for (Node* n : world.PersistentRootNodes())
        roots.push_back(n);
    return roots;
}

// A screen point in the element's own frame on a screen canvas.
std::optional<glm::vec2> ScreenToLocal(const RectTransform& element, const glm::vec2& point) {
    // Columns 0 and 1 are the element's axes on screen and column 3 its origin. With axes scaled
    // by 2 and the origin at (100, 50), the point (140, 70) becomes (20, 10).
    glm::mat4 m = element.WorldMatrix();
    glm::mat2 basis{glm::vec2(m[0]), glm::vec2(m[1])};
    // An element flattened to no area has no inverse, so it cannot be hit.
    if (std::abs(glm::determinant(basis)) < 1e-12f) return std::nullopt;
    return glm::inverse(basis) * (point - glm::vec2(m[3]));
}

// Where the ray meets the element's plane on a world canvas: (x, y) in its frame, z the
// distance along the ray (negative behind the ray's origin).
std::optional<glm::vec3> RayToLocal(const RectTransform& element, const Ray& ray) {
    glm::mat4 m = element.WorldMatrix();
    // Solves origin + x * X + y * Y = ray.origin + t * ray.direction for (x, y, t). For unit axes
    // at the world origin, a ray from (1, 2, 5) along (0, 0, -1) gives (1, 2, 5).
    glm::mat3 system{glm::vec3(m[0]), glm::vec3(m[1]), -ray.direction};
    // The determinant vanishes when the ray runs parallel to the plane or the element is
    // flattened.
    if (std::abs(glm::determinant(system)) < 1e-12f) return std::nullopt;
    return glm::inverse(system) * (ray.origin - glm::vec3(m[3]));
}

} // namespace

bool TouchInput::Receives(Component& c) const {
    // Asked of every component on every active node at each touch (and for each autoplay
    // probe), so the answer is kept per dynamic type: two failed casts cost far more.
    const std::type_info* type = &typeid(c);
    auto known = receives_.find(type);
    if (known == receives_.end())
        known = receives_.emplace(type, dynamic_cast<Button*>(&c) || dynamic_cast<DragHandler*>(&c)).first;
    return known->second;
}

TouchInput& TouchInput::Of(World& world) {
    if (auto* existing = world.GetSystem<TouchInput>()) return *existing;
    return world.AddSystem(Phase::Input, std::make_unique<TouchInput>(world));
}

void TouchInput::TouchDown(const glm::vec2& screenPoint) {
    pending_.push_back({TouchKind::Down, screenPoint});
}
void TouchInput::TouchMove(const glm::vec2& screenPoint) {
    pending_.push_back({TouchKind::Move, screenPoint});
}
void TouchInput::TouchUp(const glm::vec2& screenPoint) {
    pending_.push_back({TouchKind::Up, screenPoint});
}

// Both events sit in the queue together, so one Run delivers the down and the up.
void TouchInput::Touch(const glm::vec2& screenPoint) {
    TouchDown(screenPoint);
    TouchUp(screenPoint);
}

void TouchInput::Run(World&) {
    // Touches made while these are delivered wait for the next frame.
    std::vector<TouchEvent> events;
    // Swapping also keeps the loop's iterators valid when a callback queues another touch.
    events.swap(pending_);
    for (const TouchEvent& e : events) {
        switch (e.kind) {
        case TouchKind::Down:
            Down(e.point);
            break;
        case TouchKind::Move:
            Move(e.point);
            break;
        case TouchKind::Up:
            Release(e.point, true);
            break;
        }
    }
}

void TouchInput::Down(const glm::vec2& point) {
    // The old touch must end before the new state is set, because Release clears down_ and held_.
    // It ends at the last point seen, so a drag handler still gets its OnPointerUp.
    if (down_) Release(lastPoint_, false);
    down_ = true;
    lastPoint_ = point;
    Component* target = TargetAt(point);
    // A miss holds null, and the touch stays down: sliding onto a button afterwards does not press
    // it.
    held_ = target;
    if (auto* handler = dynamic_cast<DragHandler*>(target))
        if (auto local = LocalPoint(*target, point)) handler->OnPointerDown(*local);
}

void TouchInput::Move(const glm::vec2& point) {
    if (!down_) return;
    lastPoint_ = point;
    Component* target = held_.Get();
    auto* handler = dynamic_cast<DragHandler*>(target);
    // A null target also casts to a null handler, so the first test guards the second. Buttons
    // ignore moves.
    if (!handler || !target->IsActiveAndEnabled()) return;
    if (auto local = LocalPoint(*target, point)) handler->OnDrag(*local);
}

void TouchInput::Release(const glm::vec2& point, bool press) {
    if (!down_) return;
    // The touch is closed before the early return and the callbacks below, so the next Down starts
    // afresh in either case.
    down_ = false;
    Component* target = held_.Get();
    held_.Reset();
    if (!target || !target->IsActiveAndEnabled()) return;
    // Tested before Button: a component that is both is treated as a drag handler and is not
    // pressed here.
    if (auto* handler = dynamic_cast<DragHandler*>(target)) {
        if (auto local = LocalPoint(*target, point)) handler->OnPointerUp(*local);
    } else if (auto* button = dynamic_cast<Button*>(target)) {
        // A second hit test requires the same button to be topmost at the release point. Sliding
        // off cancels the press, and sliding back before the release restores it.
        if (press && button->interactable && TargetAt(point) == button) button->Press();
    }
}

// Does not test the element's rectangle, so a drag that leaves the element still yields points,
// now outside its bounds.
std::optional<glm::vec2> TouchInput::LocalPoint(const Component& target, const glm::vec2& screenPoint) const {
    auto* element = target.GetNode()->GetComponent<RectTransform>();
    Canvas* canvas = element ? element->GetCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) return ScreenToLocal(*element, screenPoint);
    Camera* camera = canvas->WorldCamera();
    if (!camera) return std::nullopt;
    auto solved = RayToLocal(*element, camera->ScreenPointToRay(screenPoint));
    if (!solved) return std::nullopt;
    return glm::vec2(*solved);
}

const std::vector<TouchInput::Receiver>& TouchInput::Receivers() const {
    // gathered_ is needed because a world still at revision 0 would match the initial revision_
    // and return an empty list.
    if (gathered_ && revision_ == world_.SceneRevision()) return receivers_;
    gathered_ = true;
    revision_ = world_.SceneRevision();
    receivers_.clear();
    for (Node* root : AllRoots(world_)) {
        root->VisitSubtree(false, [&](Node& node) {
            for (size_t i = 0; i < node.ComponentCount(); ++i) {
                Component* target = node.ComponentAt(i);
                if (!target->IsAlive() || !Receives(*target)) continue;
                auto* element = node.GetComponent<RectTransform>();
                Canvas* canvas = element ? element->GetCanvas() : nullptr;
                if (canvas) receivers_.push_back({target, element, canvas});
            }
            return true;
        });
    }
    return receivers_;
}

// Keeps two winners in one pass, the topmost on screen canvases and the nearest in the world; any
// screen hit beats every world hit.
Component* TouchInput::TargetAt(const glm::vec2& screenPoint) const {
    Component* onScreen = nullptr;
    int onScreenOrder = 0;
    Component* inWorld = nullptr;
    float inWorldDepth = 0;
    // World canvases mostly share one camera: its ray is worked out once.
    Camera* rayCamera = nullptr;
    Ray ray{};
    // In drawing order: among equals, a later element lies on top.
    for (const Receiver& r : Receivers()) {
        // The list outlives single probes, so the current state is checked here each time.
        if (!r.target->IsAlive() || !r.target->IsActiveAndEnabled() || !r.canvas->IsActiveAndEnabled())
            continue;
        const RectTransform& element = *r.element;
        if (r.canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            auto local = ScreenToLocal(element, screenPoint);
            if (!local || !element.LocalRect().Contains(*local)) continue;
            // With sorting orders 0, 5, 5, 3 the second 5 wins: an equal order replaces the
            // earlier hit, a lower one does not.
            if (!onScreen || r.canvas->sortingOrder >= onScreenOrder) {
                onScreen = r.target;
                onScreenOrder = r.canvas->sortingOrder;
            }
            continue;
        }
        Camera* camera = r.canvas->WorldCamera();
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        if (camera != rayCamera) {
            rayCamera = camera;
            ray = camera->ScreenPointToRay(screenPoint);
        }
        auto solved = RayToLocal(element, ray);
        if (!solved || solved->z < 0 || !element.LocalRect().Contains(glm::vec2(*solved))) continue;
        float depth = solved->z;
        // The margin is absolute up to depth 1 and relative beyond. At depth 50 it is 0.005, so a
        // later element at 50.004 replaces the earlier one, but one at 50.006 does not.
        if (!inWorld || depth <= inWorldDepth + DepthTolerance * std::max(1.0f, inWorldDepth)) {
            inWorld = r.target;
            inWorldDepth = depth;
        }
    }
    return onScreen ? onScreen : inWorld;
}

// Null also when a drag handler is what the touch reaches, even with a button beneath it.
Button* TouchInput::ButtonAt(const glm::vec2& screenPoint) const {
    return dynamic_cast<Button*>(TargetAt(screenPoint));
}

// Looks the button up by name without the queue or a hit test, so its position and what covers it
// play no part.
bool TouchInput::PressButton(const std::string& name) {
    Button* found = nullptr;
    bool exists = false;
    for (Node* root : AllRoots(world_)) {
        bool more = root->VisitSubtree(false, [&](Node& node) {
            if (node.Name() != name) return true;
            for (Button* button : node.GetComponents<Button>()) {
                if (!button->IsActiveAndEnabled()) continue;
                exists = true;
                if (button->interactable) {
                    found = button;
                    // Returning false stops the visit, and the result stops the loop over the
                    // roots too.
                    return false;
                }
            }
            return true;
        });
        if (!more) break;
    }
    // Pressed only after the walk, so a listener that changes the tree does not do so in the
    // middle of a visit.
    if (found) {
        found->Press();
        return true;
    }
    // A button that is active but not interactable returns false without a warning.
    if (!exists) Log::Warning("no active button named \"" + name + "\"", "TouchInput");
    return false;
}

} // namespace Engine
