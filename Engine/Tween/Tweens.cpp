/*
 * Turns each static request into a state object and hands it to the TweenSystem of a world, which
 * moves it on frame by frame. A factory first checks the node or accessors its tween will use,
 * then builds the state and passes it to Start, which picks the world and registers it. Kill and
 * IsTweening pick the world by the same rule, so they search the system that holds a target's
 * tweens as long as the target stays in that world. No tween is kept here: the system owns the
 * state and the returned handle only watches it.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Tween/NodeTweens.h"
#include "Engine/Tween/ShakeTween.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/Tween/ValueTweens.h"
#include "Engine/World.h"

#include <memory>
#include <string>

namespace Engine {
namespace {

// The world of the target's scene, else the current one.
World* WorldOf(Object* target) {
    // dynamic_cast gives null for a null target and for other kinds of object, so these fall
    // through both tests to the current world, as do nodes and components that have no world.
    if (auto* node = dynamic_cast<Node*>(target); node && node->GetWorld()) return node->GetWorld();
    if (auto* component = dynamic_cast<Component*>(target); component && component->GetWorld())
        return component->GetWorld();
    return World::Current();
}

// Null without a world or while the world has no TweenSystem. Only Start adds one, so Kill,
// IsTweening and Count leave the world unchanged.
TweenSystem* SystemOf(World* world) {
    return world ? world->GetSystem<TweenSystem>() : nullptr;
}

Tween Start(Object* target, std::shared_ptr<TweenState> state) {
    World* world = WorldOf(target);
    if (!world) {
        Log::Error("tween not started: there is no current world", "Tween");
        return {};
    }
    TweenSystem* system = SystemOf(world);
    if (!system) system = &world->AddSystem(Phase::Tweens, std::make_unique<TweenSystem>());
    // The frame count marks the state's birth: created in frame 100, it is skipped by a pass in
    // frame 100 and first advances in frame 101.
    return system->Add(std::move(state), world->FrameCount());
}

Tween Refuse(const char* kind, const char* missing) {
    Log::Warning(std::string(kind) + " tween not started: no " + missing, "Tween");
    return {};
}

} // namespace

Tween Tweens::Move(Node* node, const glm::vec3& target, float duration) {
    if (!node) return Refuse("Move", "node");
    return Start(node, std::make_shared<PositionTween>(*node, target, duration, PositionTween::Space::World));
}

Tween Tweens::LocalMove(Node* node, const glm::vec3& target, float duration) {
    if (!node) return Refuse("LocalMove", "node");
    return Start(node, std::make_shared<PositionTween>(*node, target, duration, PositionTween::Space::Local));
}

// A target of 2 becomes (2, 2, 2); the null check is left to the per-axis overload.
Tween Tweens::Scale(Node* node, float target, float duration) {
    return Scale(node, glm::vec3(target), duration);
}

Tween Tweens::Scale(Node* node, const glm::vec3& target, float duration) {
    if (!node) return Refuse("Scale", "node");
    return Start(node, std::make_shared<ScaleTween>(*node, target, duration));
}

Tween Tweens::Jump(Node* node, const glm::vec3& target, float jumpPower, int numJumps, float duration) {
    if (!node) return Refuse("Jump", "node");
    return Start(node, std::make_shared<JumpTween>(*node, target, jumpPower, numJumps, duration));
}

Tween Tweens::ColorTo(Object* owner, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& target, float duration) {
    // Checked up front because calling an empty std::function throws, which would otherwise show
    // only once the tween starts.
    if (!get || !set) return Refuse("ColorTo", "colour accessor");
    return Start(owner,
                 std::make_shared<ColorTween>(owner, std::move(get), std::move(set), target, duration));
}

Tween Tweens::FadeTo(Object* owner, std::function<float()> get, std::function<void(float)> set, float target,
                     float duration) {
    if (!get || !set) return Refuse("FadeTo", "value accessor");
    return Start(owner,
                 std::make_shared<FloatTween>(owner, std::move(get), std::move(set), target, duration));
}

Tween Tweens::Float(Object* owner, float from, float to, float duration, std::function<void(float)> set) {
    if (!set) return Refuse("Float", "setter");
    return Start(owner, std::make_shared<FloatTween>(owner, from, to, std::move(set), duration));
}

Tween Tweens::ShakePosition(Node* node, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    if (!node) return Refuse("ShakePosition", "node");
    return Start(node, std::make_shared<ShakeTween>(*node, duration, strength, vibrato, randomness, fadeOut));
}

int Tweens::Kill(Object* target, bool complete) {
    // WorldOf answers a null target with the current world, so null is turned away before asking
    // it.
    TweenSystem* system = target ? SystemOf(WorldOf(target)) : nullptr;
    return system ? system->Kill(target, complete) : 0;
}

bool Tweens::IsTweening(Object* target) {
    TweenSystem* system = target ? SystemOf(WorldOf(target)) : nullptr;
    return system && system->IsTweening(target);
}

int Tweens::Count() {
    TweenSystem* system = SystemOf(World::Current());
    return system ? system->Count() : 0;
}

} // namespace Engine
