#pragma once

namespace Engine {

class World;

// Where a system runs in the frame loop. Order of a frame: Input, physics steps (each runs the
// components' fixed steps, then the Physics systems), per-frame steps, timed sequences, Tweens,
// Animation, late steps, Constraint systems, Draw, end-of-frame destruction.
enum class Phase { Input, Physics, Tweens, Animation, Constraints, Draw };

// An engine facility driven by the frame loop (tweens, physics, animation, drawing...).
class System {
public:
    virtual ~System() = default;
    virtual void Run(World& world) = 0;
};

} // namespace Engine
