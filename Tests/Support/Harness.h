#pragma once
#include "Engine/World.h"

#include <memory>

namespace Testing {

// A world on a manual clock, current for the harness's lifetime; steps frames of a fixed length.
class Harness {
public:
    static constexpr double Frame = 1.0 / 60.0;
    Harness() : world(&clock) { Engine::World::SetCurrent(&world); }
    ~Harness() { Engine::World::SetCurrent(nullptr); }

    void Frames(int n, double dt = Frame) { world.StepFrames(n, dt); }
    void Seconds(double s, double dt = Frame) { world.StepFor(s, dt); }

    Engine::ManualClock clock;
    Engine::World world;
};

} // namespace Testing
