/*
 * Lets keys move a focus among the buttons on screen and press the focused one, with a ring drawn
 * around it. Request and Activate just queue; Run applies the queue, checks that the focus still
 * stands on a reachable button and places the ring. focused_ is the current button and last_ its
 * most recent measurements, kept after the button is gone so that the focus can carry on from the
 * same spot. PointerUsed hides all this until the next key. Positions are screen pixels with y
 * growing downward, until PlaceRing converts them.
 */
#include "Engine/Input/FocusNavigation.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Color.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace Engine {
namespace {

// Over every screen canvas the game draws.
constexpr int RingSortingOrder = 32000;
// The ring: a dark edge outside a light one, so it reads on pale tiles and dark backdrops alike.
const Color RingOuter{0.08f, 0.1f, 0.16f, 0.95f};
const Color RingInner{1.0f, 0.84f, 0.2f, 1.0f};
// Thickness of each edge and the gap to the target, in thousandths of the screen's shorter side.
constexpr float EdgePerMille = 4.0f;
constexpr float GapPerMille = 6.0f;
// Where a touch is tried on a target's rectangle: the centre, then parts a neighbour on top of
// it may leave visible.
constexpr std::array<glm::vec2, 8> TouchSamples{
    glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.8f), glm::vec2(0.5f, 0.2f),  glm::vec2(0.2f, 0.5f),
    glm::vec2(0.8f, 0.5f), glm::vec2(0.5f, 0.9f), glm::vec2(0.2f, 0.85f), glm::vec2(0.8f, 0.85f)};

// The persistent roots include the focus ring once it exists, so callers looking for targets have
// to skip it.
std::vector<Node*> AllRoots(const World& world) {
    std::vector<Node*> roots = world.RootNodes();
    for (Node* n : world.PersistentRootNodes())
        roots.push_back(n);
    return roots;
}

glm::vec2 Centre(const FocusNavigation::Target& t) {
    return (t.min + t.max) * 0.5f;
}

// Rows top to bottom (a target belongs to the row above when its centre lies within half its
// height of that row's first), each row left to right.
void SortReadingOrder(std::vector<FocusNavigation::Target>& targets) {
    // Stable sorting keeps targets with equal centres in the order they were found, so the focus
    // order does not flicker between frames.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto& a, const auto& b) { return Centre(a).y < Centre(b).y; });
    auto rowStart = targets.begin();
    while (rowStart != targets.end()) {
        // With targets 40 high and centres at y 100, 115 and 130, the row starts at 100; 115 is 15
        // away and joins it, while 130 is 30 away, more than 20, and starts the next. A row's
        // first target is at distance 0 from itself, so a row has at least one member and the loop
        // advances.
        const float top = Centre(*rowStart).y;
        auto rowEnd = std::find_if(rowStart, targets.end(), [&](const auto& t) {
            return Centre(t).y - top > 0.5f * std::max(1.0f, t.max.y - t.min.y);
        });
        std::stable_sort(rowStart, rowEnd,
                         [](const auto& a, const auto& b) { return Centre(a).x < Centre(b).x; });
        rowStart = rowEnd;
    }
}

// Position in targets of the one nearest after `from` in reading order (from itself gone).
size_t Following(const std::vector<FocusNavigation::Target>& targets, const FocusNavigation::Target& from) {
    // Sorting the lost target in among the others makes its position the index of the one that
    // follows it: if it lands between targets 0 and 1, its position is 1, which in targets is the
    // next one. At the very end it wraps to 0. from.button is compared by address and not
    // dereferenced, as the button may no longer exist.
    std::vector<FocusNavigation::Target> order = targets;
    order.push_back(from);
    SortReadingOrder(order);
    const auto at =
        std::find_if(order.begin(), order.end(), [&](const auto& t) { return t.button == from.button; });
    const size_t next = static_cast<size_t>(at - order.begin());
    return next < targets.size() ? next : 0;
}

} // namespace

// A world gets one FocusNavigation, created the first time it is asked for.
FocusNavigation& FocusNavigation::Of(World& world) {
    if (auto* existing = world.GetSystem<FocusNavigation>()) return *existing;
    return world.AddSystem(Phase::Input, std::make_unique<FocusNavigation>(world));
}

// The cast requires Pending to give the moves the same numeric values as Move; a move added to one
// has to be added to the other.
void FocusNavigation::Request(Move move) {
    pending_.push_back(static_cast<Pending>(move));
}

void FocusNavigation::Activate() {
    pending_.push_back(Pending::Activate);
}

// Moves still waiting are dropped, but focused_ and last_ stay, so the next key brings the ring
// back where it was if that button can still be reached.
void FocusNavigation::PointerUsed() {
    pending_.clear();
    shown_ = false;
    HideRing();
}

Button* FocusNavigation::Focused() const {
    return shown_ ? focused_.Get() : nullptr;
}

bool FocusNavigation::Eligible(const Button& button) const {
    return button.IsAlive() && button.IsActiveAndEnabled() && button.interactable &&
           (!filter_ || filter_(button));
}

// Measures a button on screen and finds a point where a touch would reach it. False means it is no
// target now: no active canvas, a corner behind the camera, or each sample off screen or taken by
// something else. out may be partly filled by then, so use it on true alone.
bool FocusNavigation::Locate(Button& button, Target& out) const {
    auto* element = button.GetNode()->GetComponent<RectTransform>();
    Canvas* canvas = element ? element->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    const auto corners = element->WorldCorners();
    std::array<glm::vec2, 4> screen{};
    Camera* camera = nullptr;
    if (canvas->renderMode == RenderMode::WorldSpace) {
        camera = canvas->WorldCamera();
        if (!camera || !camera->IsActiveAndEnabled()) return false;
    }
    auto toScreen = [&](const glm::vec3& p) -> std::optional<glm::vec2> {
        // Without a world camera the corners already are screen positions.
        if (!camera) return glm::vec2(p);
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        if (s.z <= 0) return std::nullopt;
        return glm::vec2(s);
    };
    for (size_t i = 0; i < corners.size(); ++i) {
        auto s = toScreen(corners[i]);
        if (!s) return false;
        screen[i] = *s;
    }
    out.button = &button;
    // The box around all four corners, so a rotated button is still enclosed.
    out.min = glm::min(glm::min(screen[0], screen[1]), glm::min(screen[2], screen[3]));
    out.max = glm::max(glm::max(screen[0], screen[1]), glm::max(screen[2], screen[3]));
    const glm::vec2 screenSize(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Samples run along the rectangle's own sides and not the box, so they lie on the button even
    // when it is rotated.
    const glm::vec3 origin = corners[0], across = corners[3] - corners[0], along = corners[1] - corners[0];
    auto& touch = TouchInput::Of(world_);
    for (const glm::vec2& at : TouchSamples) {
        auto point = toScreen(origin + across * at.x + along * at.y);
        if (!point || glm::any(glm::lessThan(*point, glm::vec2(0.0f))) ||
            glm::any(glm::greaterThanEqual(*point, screenSize)))
            continue;
        // Asking TouchInput itself means a button covered at one sample can still qualify by
        // another, and that Activate's touch at this point lands on it.
        if (touch.ButtonAt(*point) == &button) {
            out.touchPoint = *point;
            return true;
        }
    }
    return false;
}

std::vector<FocusNavigation::Target> FocusNavigation::Targets() const {
    std::vector<Target> targets;
    for (Node* root : AllRoots(world_)) {
        if (root == ring_.Get()) continue;
        root->VisitSubtree(false, [&](Node& node) {
            for (Button* button : node.GetComponents<Button>()) {
                Target t;
                if (Eligible(*button) && Locate(*button, t)) targets.push_back(t);
            }
            return true;
        });
    }
    SortReadingOrder(targets);
    return targets;
}

void FocusNavigation::Run(World&) {
    std::vector<Pending> requests;
    // The queue is swapped out first, so a request made while these are applied waits for the next
    // Run instead of changing the list being walked.
    requests.swap(pending_);
    for (Pending request : requests)
        Apply(request);
    if (!shown_) return;
    // Done even without requests, since the button may have moved, been disabled or been covered
    // since the last frame.
    Refocus();
    PlaceRing();
}

void FocusNavigation::Refocus() {
    Button* focused = focused_.Get();
    Target now;
    // Still reachable: the focus stays, and last_ takes the new position and touch point.
    if (focused && Eligible(*focused) && Locate(*focused, now)) {
        last_ = now;
        return;
    }
    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        // last_ is left as it was, so when targets return the focus resumes near the old place.
        focused_.Reset();
        return;
    }
    // The first target in reading order is used just when nothing has been focused before.
    const Target& next = focused_ || last_.button ? targets[Following(targets, last_)] : targets.front();
    focused_ = next.button;
    last_ = next;
}

void FocusNavigation::Apply(Pending request) {
    if (!shown_) {
        // The first key shows where the focus is before anything moves or is touched.
        shown_ = true;
        Refocus();
        return;
    }
    // Refreshes last_, so that the touch or the move below starts from where the button is now,
    // also after an earlier request in the same batch.
    Refocus();
    if (!focused_) return;
    if (request == Pending::Activate) {
        // A press is a touch at the point Locate found, so it takes the same route as a finger.
        TouchInput::Of(world_).Touch(last_.touchPoint);
        return;
    }
    const std::vector<Target> targets = Targets();
    if (targets.empty()) return;
    const auto at = std::find_if(targets.begin(), targets.end(),
                                 [&](const Target& t) { return t.button == focused_.Get(); });
    // Equals count when the focused button is not in the list; then next is the first target and
    // previous the last. Adding count before subtracting 1 keeps the unsigned value from wrapping:
    // with three targets, 0 goes back to 2.
    const size_t here = static_cast<size_t>(at - targets.begin());
    const size_t count = targets.size();
    size_t next = here < count ? (here + 1) % count : 0;
    const size_t previous = here < count ? (here + count - 1) % count : count - 1;
    if (request == Pending::Left) next = previous;
    if (request == Pending::Up || request == Pending::Down) {
        // The nearest row clearly above or below, and in it the target nearest sideways.
        const float sign = request == Pending::Down ? 1.0f : -1.0f;
        const glm::vec2 from = Centre(last_);
        // A target must be at least half the focused one's height away to count as another row.
        const float least = 0.5f * std::max(1.0f, last_.max.y - last_.min.y);
        auto ahead = [&](size_t i) { return (Centre(targets[i]).y - from.y) * sign; };
        float nearest = std::numeric_limits<float>::infinity();
        // First the distance to the nearest row, then the choice within it. From y 100 with all
        // heights 40, targets at 160, 165 and 220 give nearest 60; those up to 80 ahead compete,
        // so 220 is out, and the smallest sideways distance wins, ties going to the earlier in
        // reading order.
        for (size_t i = 0; i < count; ++i)
            if (i != here && ahead(i) >= least) nearest = std::min(nearest, ahead(i));
        size_t found = count;
        float sideways = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < count; ++i) {
            const float rowSlack = 0.5f * std::max(1.0f, targets[i].max.y - targets[i].min.y);
            if (i == here || ahead(i) < least || ahead(i) > nearest + rowSlack) continue;
            const float dx = std::abs(Centre(targets[i]).x - from.x);
            if (dx < sideways) {
                sideways = dx;
                found = i;
            }
        }
        // With no row that way, the move falls back to reading order, so Down from the last target
        // wraps to the first.
        next = found < count ? found : (request == Pending::Down ? next : previous);
    }
    focused_ = targets[next].button;
    last_ = targets[next];
}

void FocusNavigation::PlaceRing() {
    if (!focused_) {
        HideRing();
        return;
    }
    Node* ring = ring_.Get();
    // Built on first use and kept across scene loads; if the node is gone, ring_ gives null and a
    // new ring is made.
    if (!ring) {
        ring = world_.CreateNode("FocusRing");
        world_.DontDestroyOnLoad(ring);
        auto* canvas = ring->AddComponent<Canvas>();
        canvas->sortingOrder = RingSortingOrder;
        // Edges: outer top, bottom, left, right, then the inner ones.
        for (int i = 0; i < 8; ++i) {
            Node* edge = world_.CreateNode("Edge", ring);
            auto* rect = edge->AddComponent<RectTransform>();
            // Anchors and pivot at zero make anchoredPosition the bar's lower left corner,
            // measured from the canvas's own.
            rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
            rect->pivot = glm::vec2(0.0f);
            edge->AddComponent<Image>()->color = i < 4 ? RingOuter : RingInner;
        }
        ring_ = ring;
    }
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // One canvas unit per pixel, y up from the bottom.
    ring->GetComponent<Canvas>()->referenceResolution = glm::max(screen, glm::vec2(1.0f));
    // On a 540 by 1170 screen unit is 0.54, so edge is 2 and gap 3. The dark band then covers 9 to
    // 1 pixels off the target and the light one 7 to 3, leaving 2 dark pixels on either side.
    // Keeping gap above edge leaves at least one pixel free around the button.
    const float unit = std::min(screen.x, screen.y) / 1000.0f;
    const float edge = std::max(2.0f, std::round(EdgePerMille * unit));
    const float gap = std::max(edge + 1.0f, std::round(GapPerMille * unit));
    // A light band of two edges with a dark edge along each side of it, a gap off the target.
    const struct {
        float out, width;
    } layers[2] = {{gap + 3.0f * edge, 4.0f * edge}, {gap + 2.0f * edge, 2.0f * edge}};
    for (size_t layer = 0; layer < 2; ++layer) {
        const glm::vec2 lo = last_.min - layers[layer].out, hi = last_.max + layers[layer].out;
        const float w = layers[layer].width;
        // Two opposite corners for the top, bottom, left and right bars, in the order the edges
        // were created, since they are found by child index below.
        const std::array<std::pair<glm::vec2, glm::vec2>, 4> bars{
            {{lo, {hi.x, lo.y + w}}, {{lo.x, hi.y - w}, hi}, {lo, {lo.x + w, hi.y}}, {{hi.x - w, lo.y}, hi}}};
        for (size_t i = 0; i < bars.size(); ++i) {
            auto* rect = ring->Child(layer * 4 + i)->GetComponent<RectTransform>();
            // Screen pixels (y down) to the canvas's units (y up).
            rect->anchoredPosition = glm::vec2(bars[i].first.x, screen.y - bars[i].second.y);
            // Sizes need no flip, unlike the position: on a screen 1170 high, a bar from y 100 to
            // 108 has its lower edge at 1170 - 108 = 1062.
            rect->sizeDelta = bars[i].second - bars[i].first;
        }
    }
    ring->SetActive(true);
}

// The nodes are kept for PlaceRing to switch on again.
void FocusNavigation::HideRing() {
    if (Node* ring = ring_.Get()) ring->SetActive(false);
}

} // namespace Engine
