#pragma once
#include "Engine/Object.h"
#include "Engine/System.h"

#include <vector>

namespace Engine {

class Animator;

// Steps every enabled Animator on an active node once a frame, in the animation phase, by the
// frame's scaled time, in the order they were enabled. Created on first use.
class AnimationSystem final : public System {
public:
    static AnimationSystem& Of(World& world);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Run(World& world) override;
    // The soonest Animator::SecondsToNextChange of the animators that run.
    double SecondsToNextChange() const;

private:
    std::vector<Ref<Animator>> animators_;
};

} // namespace Engine
