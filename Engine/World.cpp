/*
 * Owns the node trees and moves their components through creation, frame steps and destruction.
 * Nodes enter through Adopt, LoadScene or Instantiate, and Awaken then runs Awake and OnEnable and
 * queues Start. Step advances the clocks, runs the phases in a fixed order and ends with the
 * queued destruction. active_ holds raw pointers to enabled components and gets a null in place of
 * one that leaves, so loops over it survive callbacks that change the scene.
 */
#include "Engine/World.h"

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Resources/Resources.h"
#include "Engine/SequenceRunner.h"
#include "Engine/Template/Templates.h"
#include "Engine/Tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Engine {
namespace {
World* g_current = nullptr;
} // namespace

// Logs a throwing callback so the frame can go on. Callers set awoken_, enabledCalled_ or started_
// before the call, so a step that threw is not retried.
void RunGuarded(Component& component, const char* step, void (Component::*fn)()) {
    try {
        (component.*fn)();
    } catch (const std::exception& e) {
        Node* n = component.GetNode();
        Log::Error(std::string(step) + " threw: " + e.what(),
                   std::string(component.TypeName()) + " on " + (n ? n->Name() : "?"));
    } catch (...) {
        Log::Error(std::string(step) + " threw an unknown exception", component.TypeName());
    }
}

World::World(RealClock* clock)
    : clock_(clock), sequences_(std::make_unique<SequenceRunner>(*this)),
      wakeAt_(std::numeric_limits<double>::infinity()), wakeAtReal_(std::numeric_limits<double>::infinity()) {
    // A clock passed in is borrowed and must outlive its use here; ownedClock_ holds the default
    // one.
    if (!clock_) {
        ownedClock_ = std::make_unique<SystemClock>();
        clock_ = ownedClock_.get();
    }
    // The first Step measures from construction rather than from zero.
    lastReal_ = clock_->Now();
    if (!g_current) g_current = this;
}

World::~World() {
    // OnDestroy callbacks that ask for Current must get this world while it is torn down. The
    // previous one is put back at the end, or null if it was this one.
    World* previous = g_current;
    g_current = this;
    quitting_ = true;
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    while (!persistentRoots_.empty())
        DestroyNow(*persistentRoots_.back());
    systemsByType_.clear();
    g_current = previous == this ? nullptr : previous;
}

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* world) {
    g_current = world;
}

// Scene ---------------------------------------------------------------------------------------

std::vector<Node*> World::RootNodes() const {
    std::vector<Node*> out;
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

std::vector<Node*> World::PersistentRootNodes() const {
    std::vector<Node*> out;
    for (auto& r : persistentRoots_)
        out.push_back(r.get());
    return out;
}

// Falls back to roots_ for a node that is in neither list, so callers still have to search the
// list they get.
std::vector<std::unique_ptr<Node>>& World::RootList(Node& root) {
    for (auto& r : persistentRoots_)
        if (r.get() == &root) return persistentRoots_;
    return roots_;
}

Node* World::CreateNode(std::string name, Node* parent) {
    return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* World::Adopt(std::unique_ptr<Node> root, Node* parent) {
    Node* raw = root.get();
    if (parent) {
        // Linked to its parent before it is awakened, so Awake already sees the node in its place.
        root->parent_ = parent;
        root->MarkPlacementChanged();
        parent->children_.push_back(std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
    raw->SetWorldRecursive(this);
    if (raw->ActiveInHierarchy()) Awaken(*raw);
    return raw;
}

void World::DontDestroyOnLoad(Node* node) {
    // The whole tree moves, since only roots are listed. A tree that is already persistent is not
    // found in roots_ and is left alone. Only the owning pointer moves, so pointers to the nodes
    // stay valid.
    Node* root = node->Root();
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return;
    persistentRoots_.push_back(std::move(*it));
    roots_.erase(it);
    SceneChanged();
}

bool World::LoadScene(const std::string& templatePath) {
    // The old scene goes before the new one is built, so a failed load does not bring it back.
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    auto built = Templates::BuildScene(templatePath);
    if (built.empty()) {
        Log::Error("scene \"" + templatePath + "\" could not be loaded");
        return false;
    }
    // Awake may add roots, which Adopt awakens itself, so the second loop walks this list and not
    // roots_.
    std::vector<Node*> added;
    for (auto& root : built) {
        added.push_back(root.get());
        roots_.push_back(std::move(root));
        added.back()->SetWorldRecursive(this);
    }
    // Every root node is in place before the first creation step, so a component's creation
    // step sees the whole scene.
    for (Node* root : added)
        if (root->IsAlive() && root->ActiveInHierarchy()) Awaken(*root);
    return true;
}

Node* World::Instantiate(const Node& original, Node* parent, std::optional<glm::vec3> position,
                         std::optional<glm::quat> rotation) {
    auto copy = Templates::Copy(original);
    if (!copy) return nullptr;
    Node* raw = copy.get();
    // Placement is set before the creation steps run, so they see the final position.
    if (parent) {
        raw->parent_ = parent;
        raw->MarkPlacementChanged();
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    if (position) raw->SetPosition(*position);
    if (rotation) raw->SetRotation(*rotation);
    raw->SetWorldRecursive(this);
    if (raw->ActiveInHierarchy()) Awaken(*raw);
    return raw;
}

Component* World::InstantiateComponent(const Component& original, Node* parent,
                                       std::optional<glm::vec3> position, std::optional<glm::quat> rotation) {
    Node* source = original.GetNode();
    if (!source) return nullptr;
    int index = source->IndexOf(&original);
    Node* copy = Instantiate(*source, parent, position, rotation);
    // Awake has already run on the copy and may have changed its component count, so the index is
    // checked against the copy.
    if (!copy || index < 0 || index >= static_cast<int>(copy->ComponentCount())) return nullptr;
    return copy->ComponentAt(index);
}

// Lifecycle -----------------------------------------------------------------------------------

void World::Awaken(Node& root) {
    root.VisitSubtree(false, [&](Node& n) {
        // Walked by index because Awake may add components and reallocate the list.
        for (size_t i = 0; i < n.components_.size(); ++i) {
            Component& c = *n.components_[i];
            // An earlier callback may have deactivated the node. The remaining components are left
            // until OnActivationChanged awakens it again.
            if (!n.ActiveInHierarchy()) return true;
            if (c.destroyed_) continue;
            // A disabled component on an active node still gets its Awake here, but no OnEnable.
            if (!c.awoken_) {
                c.awoken_ = true;
                RunGuarded(c, "Awake", &Component::Awake);
            }
            // Checked after Awake, which may have disabled the component or its node.
            if (c.enabled_ && n.ActiveInHierarchy()) EnableComponent(c);
        }
        return true;
    });
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    c.activeIndex_ = active_.size();
    active_.push_back(&c);
    SceneChanged();
    // Start waits for the next RunStarts. Disabling and enabling again before then queues the
    // component twice, and started_ makes the second entry a no-op.
    if (!c.started_) pendingStart_.emplace_back(&c);
    RunGuarded(c, "OnEnable", &Component::OnEnable);
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    SceneChanged();
    // The slot is emptied rather than erased, so a running RunUpdates can go on by index and the
    // other components' activeIndex_ values stay right.
    if (c.activeIndex_ < active_.size() && active_[c.activeIndex_] == &c) {
        active_[c.activeIndex_] = nullptr;
        ++activeHoles_;
    }
    sequences_->StopAll(c);
    RunGuarded(c, "OnDisable", &Component::OnDisable);
}

void World::OnActivationChanged(Node& node, bool nowActive) {
    SceneChanged();
    if (nowActive) {
        Awaken(node);
        return;
    }
    // awoken_ and started_ are kept, so a reactivated component gets OnEnable again but no second
    // Awake or Start.
    node.VisitSubtree(true, [&](Node& n) {
        for (size_t i = 0; i < n.components_.size(); ++i)
            DisableComponent(*n.components_[i]);
        return true;
    });
}

// Expects enabled_ to hold the new value already. On an inactive node nothing happens yet; Awaken
// reads the flag when the node becomes active.
void World::OnComponentEnabledChanged(Component& c) {
    Node* n = c.node_;
    if (!n || !n->ActiveInHierarchy() || n->world_ != this) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            RunGuarded(c, "Awake", &Component::Awake);
        }
        if (c.enabled_ && n->ActiveInHierarchy()) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void World::RunStarts() {
    // Components created by another's Start get theirs in the same pass.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        // Swapped out because Start may add to pendingStart_ during the walk. Whatever is left
        // after 16 rounds waits for the next step, so endless creation cannot hang the frame.
        std::vector<Ref<Component>> pending;
        pending.swap(pendingStart_);
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // A component disabled before its Start is dropped here; EnableComponent queues it
            // again later.
            if (!c || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            RunGuarded(*c, "Start", &Component::Start);
        }
    }
}

void World::CompactActive() {
    // Closes the gaps in place, keeping the order: [a, null, b] becomes [a, b] with b's
    // activeIndex_ now 1. It must not run during a loop over active_, so RunUpdates calls it
    // before its own.
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        if (!active_[i]) continue;
        active_[i]->activeIndex_ = out;
        active_[out++] = active_[i];
    }
    active_.resize(out);
    activeHoles_ = 0;
}

void World::RunUpdates(void (Component::*step)()) {
    // Compacts only when more than 64 holes make up over half the list: 70 holes in 130 entries
    // do, 70 in 150 do not.
    if (activeHoles_ > 64 && activeHoles_ * 2 > active_.size()) CompactActive();
    const char* name = step == &Component::Update        ? "Update"
                       : step == &Component::FixedUpdate ? "FixedUpdate"
                                                         : "LateUpdate";
    const unsigned char bit = step == &Component::Update        ? Component::UpdateStep
                              : step == &Component::FixedUpdate ? Component::FixedUpdateStep
                                                                : Component::LateUpdateStep;
    // Taken once, so components enabled during the pass wait for the next one. Entries are read by
    // index because the vector may grow and slots may turn null meanwhile.
    size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = active_[i];
        if (c && c->started_ && !(c->emptySteps_ & bit)) RunGuarded(*c, name, step);
    }
}

void World::RunSystems(Phase phase) {
    auto it = systems_.find(phase);
    if (it == systems_.end()) return;
    for (System* s : it->second) {
        try {
            s->Run(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("engine system threw: ") + e.what());
        }
    }
}

// Frame loop ----------------------------------------------------------------------------------

void World::Step() {
    World* previous = g_current;
    g_current = this;
    double now = clock_->Now();
    // A clock that goes backwards counts as no time passed.
    double unscaled = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    realTime_ += unscaled;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    // A long stall is cut to maxDeltaTime_ for the game clock, while realTime_ takes the full
    // span. uncapNextFrame_ lifts the cut for one frame.
    double frame = uncapNextFrame_ ? unscaled : std::min<double>(unscaled, maxDeltaTime_);
    uncapNextFrame_ = false;
    deltaTime_ = static_cast<float>(frame * timeScale_ * SlowMotionFactor());
    gameTime_ += deltaTime_;
    ++frameCount_;
    // A wake request is spent once its time has come; the step that wanted it asks again.
    if (wakeAt_ <= gameTime_) wakeAt_ = std::numeric_limits<double>::infinity();
    if (wakeAtReal_ <= realTime_) wakeAtReal_ = std::numeric_limits<double>::infinity();

    RunSystems(Phase::Input);
    RunStarts();
    // Fixed steps due on the game clock: none while the time scale is 0.
    while (physicsTime_ + FixedDeltaTime <= gameTime_ + 1e-9) {
        // Time short of a full step carries over: with a step of 0.02 and 0.05 game seconds due,
        // two steps run and 0.01 remains. The 1e-9 keeps rounding from delaying a step that is
        // due.
        physicsTime_ += FixedDeltaTime;
        RunUpdates(&Component::FixedUpdate);
        RunSystems(Phase::Physics);
    }
    RunUpdates(&Component::Update);
    sequences_->Run();
    RunSystems(Phase::Tweens);
    RunSystems(Phase::Animation);
    // Runs after sequences, tweens and animation so that it sees the values they set this frame.
    RunUpdates(&Component::LateUpdate);
    RunSystems(Phase::Constraints);
    RunSystems(Phase::Draw);
    // Objects given to Destroy earlier in the frame are removed here, after drawing.
    FlushDestroyed();
    g_current = previous ? previous : this;
}

void World::SlowMotion(float factor, double realSeconds) {
    // A new call replaces the running slow motion instead of combining with it, and a duration of
    // zero or less ends it.
    slowFactor_ = std::clamp(factor, 0.0f, 1.0f);
    slowFrom_ = realTime_;
    slowUntil_ = realTime_ + std::max(0.0, realSeconds);
}

float World::SlowMotionFactor() const {
    if (realTime_ >= slowUntil_) return 1.0f;
    const double length = slowUntil_ - slowFrom_;
    // The factor holds for two thirds of the time, then rises evenly to 1. Factor 0.2 over 3 real
    // seconds stays 0.2 until 2 s and is 0.6 at 2.5 s.
    const double easeFrom = slowUntil_ - length / 3.0;
    if (realTime_ <= easeFrom) return slowFactor_;
    const double t = (realTime_ - easeFrom) / (slowUntil_ - easeFrom);
    return static_cast<float>(slowFactor_ + (1.0 - slowFactor_) * t);
}

// Gives real seconds until the next known change: 0 means step now, infinity means nothing is
// scheduled. Update methods are not considered, so a component waiting for a time has to ask
// through WakeAt or WakeAtRealTime.
double World::SecondsUntilDue() const {
    if (!pendingStart_.empty() || !pendingDestroy_.empty()) return 0;
    // Slow motion changes the pace frame by frame: no wait is worked out through it.
    if (realTime_ < slowUntil_) return 0;
    constexpr double never = std::numeric_limits<double>::infinity();
    // Game seconds to real seconds: a stopped game clock never reaches a game-time step.
    auto real = [&](double gameSeconds) {
        if (timeScale_ <= 0) return never;
        // At timeScale_ 0.5, 2 game seconds take 4 real ones.
        return gameSeconds <= 0 ? 0.0 : gameSeconds / timeScale_;
    };
    double due = std::min(real(wakeAt_ - gameTime_), std::max(0.0, wakeAtReal_ - realTime_));
    SequenceRunner::Due sequences = sequences_->NextDue();
    if (sequences.nextFrame) return 0;
    due =
        std::min({due, real(sequences.gameTime - gameTime_), std::max(0.0, sequences.realTime - realTime_)});
    if (const auto* tweens = GetSystem<TweenSystem>()) {
        TweenSystem::Due t = tweens->NextChange();
        // Tween and animation times are used as time remaining, whereas the sequence times above
        // are clock readings and need the subtraction.
        due = std::min({due, real(t.game), t.real});
    }
    if (const auto* animation = GetSystem<AnimationSystem>())
        due = std::min(due, real(animation->SecondsToNextChange()));
    return due;
}

void World::WakeAt(double gameTime) {
    // Only the earliest request is kept, so a later one is lost and must be made again after the
    // wake.
    wakeAt_ = std::min(wakeAt_, gameTime);
}

void World::WakeAtRealTime(double realTime) {
    wakeAtReal_ = std::min(wakeAtReal_, realTime);
}

void World::StepFrames(int frames, double dt) {
    ManualClock* manual = Manual();
    for (int i = 0; i < frames; ++i) {
        // Without a manual clock dt has no effect here, and each Step measures the time really
        // elapsed.
        if (manual) manual->Advance(dt);
        Step();
    }
}

void World::StepFor(double seconds, double dt) {
    // Rounds to the nearest whole frame count: 1 second at dt 0.3 gives 3 frames, or 0.9 seconds.
    // dt must be above zero.
    int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(frames, dt);
}

void World::Quit() {
    if (quitting_) return;
    // Set before the callbacks, so a component that calls Quit from OnApplicationQuit returns at
    // once.
    quitting_ = true;
    for (auto* list : {&persistentRoots_, &roots_})
        for (size_t r = 0; r < list->size(); ++r)
            (*list)[r]->VisitSubtree(true, [&](Node& n) {
                for (size_t i = 0; i < n.components_.size(); ++i)
                    RunGuarded(*n.components_[i], "OnApplicationQuit", &Component::OnApplicationQuit);
                return true;
            });
    quitRequested_ = true;
}

void World::Pause(bool paused) {
    for (auto* list : {&persistentRoots_, &roots_})
        for (size_t r = 0; r < list->size(); ++r)
            (*list)[r]->VisitSubtree(true, [&](Node& n) {
                for (size_t i = 0; i < n.components_.size(); ++i) {
                    Component& c = *n.components_[i];
                    // Guarded by hand because RunGuarded takes only methods without arguments.
                    try {
                        c.OnApplicationPause(paused);
                    } catch (const std::exception& e) {
                        Log::Error(std::string("OnApplicationPause threw: ") + e.what(), c.TypeName());
                    }
                }
                return true;
            });
}

// Destruction ---------------------------------------------------------------------------------

void World::Destroy(Object* object) {
    // The object stays alive until FlushDestroyed, and the pendingDestroy_ flag drops repeated
    // requests for it.
    if (!object || !object->IsAlive()) return;
    if (auto* node = dynamic_cast<Node*>(object)) {
        if (node->pendingDestroy_) return;
        node->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
    }
    pendingDestroy_.emplace_back(object);
}

void World::DestroyImmediate(Node* node) {
    if (node && node->IsAlive()) DestroyNow(*node);
}

void World::FlushDestroyed() {
    // OnDestroy may ask for more destruction: keep going until nothing is left.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<Ref<Object>> pending;
        // Swapped out so that OnDestroy can queue more while this batch is walked.
        pending.swap(pendingDestroy_);
        for (auto& ref : pending) {
            Object* o = ref.Get();
            if (!o) continue; // already gone with an ancestor
            if (auto* node = dynamic_cast<Node*>(o))
                DestroyNow(*node);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    Node* node = c.node_;
    SceneChanged(); // even a disabled component may be held by a system's gathered list
    // Disabling first runs OnDisable before OnDestroy and takes the raw pointer out of active_
    // before the component is freed.
    DisableComponent(c);
    c.destroyed_ = true;
    if (c.awoken_) RunGuarded(c, "OnDestroy", &Component::OnDestroy);
    // OnDestroy may have started sequences after the stop in DisableComponent.
    sequences_->StopAll(c);
    if (!node) return;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // This deletes the component, so c must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(Node& node) {
    // A callback below may destroy this same node; the Ref then reads null and the removal is
    // skipped.
    Ref<Node> self(&node);
    node.pendingDestroy_ = true;
    SceneChanged(); // even a disabled component may be held by a system's gathered list
    // Children first, so a component's OnDestroy never sees a half-destroyed subtree below it.
    node.VisitSubtree(true, [&](Node& n) {
        for (size_t i = 0; i < n.components_.size(); ++i)
            DisableComponent(*n.components_[i]);
        return true;
    });
    // A second pass puts the subtree's OnDisable calls before its first OnDestroy.
    node.VisitSubtree(true, [&](Node& n) {
        for (size_t i = 0; i < n.components_.size(); ++i) {
            Component& c = *n.components_[i];
            // Marked before OnDestroy, so EnableComponent refuses the component if the callback
            // tries to enable it.
            c.destroyed_ = true;
            sequences_->StopAll(c);
            if (c.awoken_) RunGuarded(c, "OnDestroy", &Component::OnDestroy);
        }
        return true;
    });
    if (!self) return;
    std::unique_ptr<Node> owned;
    if (node.parent_) {
        owned = node.parent_->DetachChild(&node);
    } else {
        auto& list = RootList(node);
        auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.get() == &node; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    }
    // The node is already out of its parent's or root list when its destructor runs.
    owned.reset();
}

} // namespace Engine
