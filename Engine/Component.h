#pragma once
#include "Engine/Object.h"
#include "Engine/Sequence.h"

#include <string>

namespace Engine {

class Node;
class World;
class FieldIO;
class Collider;

// Base of every behaviour attached to a node. The world calls the steps below; overrides
// need not call the base (and never call the per-frame ones': see below). An exception thrown
// by a step is logged and the frame goes on.
class Component : public Object {
public:
    Component() = default;

    Node* GetNode() const { return node_; }
    World* GetWorld() const;
    // Registered type name (used in templates and log lines).
    virtual const char* TypeName() const = 0;
    // Declares the fields that templates set and copies carry.
    virtual void Fields(FieldIO&) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in its scene.
    bool IsActiveAndEnabled() const;
    bool Awoken() const { return awoken_; }

    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A per-frame step left to these bases marks itself on its first call, and the world calls
    // it no more: most components have none, and there are thousands each frame.
    virtual void Update() { emptySteps_ |= UpdateStep; }
    virtual void FixedUpdate() { emptySteps_ |= FixedUpdateStep; }
    virtual void LateUpdate() { emptySteps_ |= LateUpdateStep; }
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Raised in the physics step when a collider on this node starts overlapping a trigger
    // collider (on either side).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // An animation event of this node's Animator; returns true when the function is one of its own.
    virtual bool OnAnimationEvent(const std::string& /*function*/) { return false; }

    // Timed sequences owned by this component; they stop when it is disabled, deactivated or
    // destroyed. Starting runs the leading calls at once, up to the first wait.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

private:
    friend class Node;
    friend class World;
    enum : unsigned char { UpdateStep = 1, FixedUpdateStep = 2, LateUpdateStep = 4 };
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    unsigned char emptySteps_ = 0; // per-frame steps found to do nothing
    size_t activeIndex_ = 0;       // slot in the world's list of active components
};

// Declares TypeName for a component class; the name is also its template type.
#define ENGINE_COMPONENT(Type)                                                                               \
public:                                                                                                      \
    static constexpr const char* StaticTypeName() {                                                          \
        return #Type;                                                                                        \
    }                                                                                                        \
    const char* TypeName() const override {                                                                  \
        return #Type;                                                                                        \
    }

} // namespace Engine
