#pragma once
#include "Engine/Node.h"
#include "Engine/Sequence.h"
#include "Engine/System.h"
#include "Engine/Time.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class SequenceRunner;

// The running game: the scene's root nodes (and the ones kept across scene loads), the clocks,
// the frame loop, and end-of-frame destruction. One world is current per process at a time.
class World {
public:
    explicit World(RealClock* clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static void SetCurrent(World* world);

    // Scene ------------------------------------------------------------------------------------
    // Root nodes of the active scene in order; nodes kept across loads are not among them.
    std::vector<Node*> RootNodes() const;
    std::vector<Node*> PersistentRootNodes() const;
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Takes a built, inert tree into the scene (under parent, or as a root node) and runs its
    // creation steps: Awake and OnEnable in tree order for active nodes.
    Node* Adopt(std::unique_ptr<Node> root, Node* parent = nullptr);
    // Keeps a root node across scene loads.
    void DontDestroyOnLoad(Node* root);
    // Destroys the active scene's root nodes (at once) and builds the template at path.
    bool LoadScene(const std::string& templatePath);

    // Copy of a node (or of a component's node) as a child of parent, at the original's
    // local placement or at the given world position / rotation. The copy's creation steps
    // run inside this call. Returns the copy's root node.
    Node* Instantiate(const Node& original, Node* parent = nullptr,
                      std::optional<glm::vec3> position = std::nullopt,
                      std::optional<glm::quat> rotation = std::nullopt);
    // The same, returning the copy's counterpart of the given component.
    template <class T>
    T* Instantiate(const T& original, Node* parent = nullptr,
                   std::optional<glm::vec3> position = std::nullopt,
                   std::optional<glm::quat> rotation = std::nullopt) {
        return static_cast<T*>(InstantiateComponent(original, parent, position, rotation));
    }

    // Destruction takes effect at the end of the frame; until then the object can be used.
    void Destroy(Object* object);
    void DestroyImmediate(Node* node);

    // Frame loop --------------------------------------------------------------------------------
    // One frame: reads the real clock, advances game time by the scaled frame duration.
    void Step();
    // Advances the injected manual clock by dt and runs one frame (tests, headless runs).
    void StepFrames(int frames, double dt);
    void StepFor(double seconds, double dt);
    float MaxDeltaTime() const { return maxDeltaTime_; }
    void SetMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds; }

    // For a loop that waits for input instead of stepping while nothing moves: real seconds
    // until a frame has work. 0 when the next frame has (starts, destruction, running tweens,
    // frame waits and conditions, an animator about to change), else the time to the soonest
    // timed step (sequence waits, tween delays, animator exit times and events, WakeAt);
    // infinity when only input can change anything.
    double SecondsUntilDue() const;
    // Asks for a frame once game time reaches gameTime: per-frame steps that count time
    // without changing what is drawn (a hint timer) call it so a waiting loop wakes for them.
    void WakeAt(double gameTime);
    // The same on the real clock (network transfers, retries): it runs while the game clock
    // is stopped too.
    void WakeAtRealTime(double realTime);
    // The loop waited with nothing due: the next frame is not capped, so the clocks and every
    // timer catch up on the whole wait.
    void ResumeAfterWait() { uncapNextFrame_ = true; }

    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    bool IsQuitting() const { return quitting_; }
    void Pause(bool paused);

    // Clocks ----------------------------------------------------------------------------------
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // A moment of slow motion over the time scale: for the next realSeconds of real time the
    // game clock runs at factor of its pace, easing back to full pace over the last third. It
    // multiplies whatever the time scale is then (a pause stays a pause) and ends by itself.
    void SlowMotion(float factor, double realSeconds);
    // The pace the slow motion gives now (1 outside one).
    float SlowMotionFactor() const;
    static constexpr float FixedDeltaTime = 0.02f;
    long long FrameCount() const { return frameCount_; }
    RealClock& Clock() { return *clock_; }
    ManualClock* Manual() { return dynamic_cast<ManualClock*>(clock_); }

    // Systems ---------------------------------------------------------------------------------
    template <class T> T& AddSystem(Phase phase, std::unique_ptr<T> system) {
        T& ref = *system;
        systems_[phase].push_back(system.get());
        systemsByType_[std::type_index(typeid(T))] = std::move(system);
        return ref;
    }
    template <class T> T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    SequenceRunner& Sequences() { return *sequences_; }

    // Changes with every change of what the scene's active part holds or of its order: a
    // component enabled, disabled or destroyed, a node activated, deactivated or destroyed, a
    // node re-parented or moved among its siblings, a root kept across loads. Systems that
    // gather components from the scene walk it again only when it changed.
    uint64_t SceneRevision() const { return sceneRevision_; }

    // Called by nodes and components; not for game code.
    void OnActivationChanged(Node& node, bool nowActive);
    void OnComponentEnabledChanged(Component& component);

private:
    friend class Node;
    Component* InstantiateComponent(const Component& original, Node* parent,
                                    std::optional<glm::vec3> position, std::optional<glm::quat> rotation);
    void Awaken(Node& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunStarts();
    void RunUpdates(void (Component::*step)());
    void RunSystems(Phase phase);
    void FlushDestroyed();
    void CompactActive();
    void SceneChanged() { ++sceneRevision_; }
    void DestroyNow(Node& node);
    void DestroyComponentNow(Component& component);
    std::vector<std::unique_ptr<Node>>& RootList(Node& root);

    RealClock* clock_;
    std::unique_ptr<RealClock> ownedClock_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> persistentRoots_;
    std::vector<Component*> active_; // enabled components on active nodes, in enabling order
    size_t activeHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::unique_ptr<SequenceRunner> sequences_;
    std::map<Phase, std::vector<System*>> systems_;
    std::unordered_map<std::type_index, std::unique_ptr<System>> systemsByType_;
    double gameTime_ = 0, realTime_ = 0, lastReal_ = 0, physicsTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, maxDeltaTime_ = 0.1f;
    long long frameCount_ = 0;
    float slowFactor_ = 1.0f;
    double slowFrom_ = 0, slowUntil_ = 0; // real time
    uint64_t sceneRevision_ = 0;
    double wakeAt_, wakeAtReal_; // times asked for by WakeAt and WakeAtRealTime; infinity: none
    bool uncapNextFrame_ = false;
    bool quitRequested_ = false, quitting_ = false;
};

// Guards a component step: logs an exception with the component's name and goes on.
void RunGuarded(Component& component, const char* step, void (Component::*fn)());

} // namespace Engine
