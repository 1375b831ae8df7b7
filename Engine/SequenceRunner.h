#pragma once
#include "Engine/Object.h"
#include "Engine/Sequence.h"

#include <vector>

namespace Engine {

class Component;
class World;

// Runs the timed sequences of every component, once per frame after the per-frame steps.
class SequenceRunner {
public:
    explicit SequenceRunner(World& world) : world_(world) {}

    SequenceId Start(Component& owner, Sequence sequence);
    void Stop(SequenceId id);
    void StopAll(const Component& owner);
    void Run();
    size_t Count() const { return running_.size(); }
    // When the next step of any sequence is due: the game time or real time its wait ends
    // (infinity when none waits on that clock), or the next frame for frame waits, conditions
    // and sequences that have not begun waiting.
    struct Due {
        bool nextFrame = false;
        double gameTime, realTime;
    };
    Due NextDue() const;

private:
    struct Running {
        SequenceId id;
        Component* owner;
        std::shared_ptr<Life> ownerLife;
        Sequence sequence;
        size_t step = 0;
        long long waitFrame = -1; // frame in which the current wait began; -1: not begun
        double waitUntil = 0;
        bool stopped = false;
    };
    // Advances r as far as it goes this frame; returns false when it has finished.
    bool Advance(Running& r);

    World& world_;
    std::vector<std::unique_ptr<Running>> running_;
    SequenceId nextId_ = 1;
};

} // namespace Engine
