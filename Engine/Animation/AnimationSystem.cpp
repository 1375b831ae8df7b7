/*
 * Holds the animators that are currently enabled and advances them once per frame. Animators add
 * and remove themselves from OnEnable and OnDisable, which an animation event can trigger while
 * Run is still walking the list. Remove therefore only empties a slot, and Run erases dead slots
 * after the walk.
 */
#include "Engine/Animation/AnimationSystem.h"

#include "Engine/Animation/Animator.h"
#include "Engine/World.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<AnimationSystem>()) return *existing;
    return world.AddSystem(Phase::Animation, std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    for (Ref<Animator>& a : animators_)
        if (a.Raw() == &animator) a.Reset();
}

double AnimationSystem::SecondsToNextChange() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Ref<Animator>& a : animators_)
        if (const Animator* animator = a.Get(); animator && animator->IsActiveAndEnabled())
            next = std::min(next, animator->SecondsToNextChange());
    return next;
}

void AnimationSystem::Run(World& world) {
    // Animators enabled by an event start with the next frame.
    size_t count = animators_.size();
    // Indexing stays valid when an event adds an animator and the vector reallocates; an iterator
    // would not.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i].Get(); a && a->IsActiveAndEnabled()) a->Advance(world.DeltaTime());
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.Alive(); });
}

} // namespace Engine
