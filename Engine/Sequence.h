#pragma once
#include <functional>
#include <vector>

namespace Engine {

// A timed sequence: steps that run one after another across frames, owned by a component.
// Calls run as soon as they are reached; every wait ends in a later frame, even a wait of 0 s.
class Sequence {
public:
    Sequence& Then(std::function<void()> call);
    Sequence& Wait(float seconds);         // game clock: slowed or stopped by the time scale
    Sequence& WaitRealtime(float seconds); // real clock
    Sequence& WaitFrame();
    Sequence& WaitUntil(std::function<bool()> condition); // checked once per frame, from the next one
    // Repeats the steps added by build while condition holds (checked before each round).
    Sequence& While(std::function<bool()> condition, const std::function<void(Sequence&)>& build);

    bool Empty() const { return steps_.empty(); }

private:
    friend class SequenceRunner;
    enum class Kind { Call, WaitGame, WaitReal, WaitFrame, WaitUntil, LoopStart, LoopEnd };
    struct Step {
        Kind kind;
        std::function<void()> call;
        std::function<bool()> condition;
        float seconds = 0;
        size_t jump = 0; // LoopStart: index past the LoopEnd; LoopEnd: index of its LoopStart
    };
    std::vector<Step> steps_;
};

using SequenceId = unsigned long long;

} // namespace Engine
