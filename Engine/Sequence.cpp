/*
 * Builds the flat step list that SequenceRunner walks; each method appends its steps and returns
 * the same object for chaining.
 */
#include "Engine/Sequence.h"

namespace Engine {

Sequence& Sequence::Then(std::function<void()> call) {
    steps_.push_back({Kind::Call, std::move(call), {}, 0, 0});
    return *this;
}

Sequence& Sequence::Wait(float seconds) {
    steps_.push_back({Kind::WaitGame, {}, {}, seconds, 0});
    return *this;
}

Sequence& Sequence::WaitRealtime(float seconds) {
    steps_.push_back({Kind::WaitReal, {}, {}, seconds, 0});
    return *this;
}

Sequence& Sequence::WaitFrame() {
    steps_.push_back({Kind::WaitFrame, {}, {}, 0, 0});
    return *this;
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    steps_.push_back({Kind::WaitUntil, {}, std::move(condition), 0, 0});
    return *this;
}

Sequence& Sequence::While(std::function<bool()> condition, const std::function<void(Sequence&)>& build) {
    size_t start = steps_.size();
    steps_.push_back({Kind::LoopStart, {}, std::move(condition), 0, 0});
    build(*this);
    steps_.push_back({Kind::LoopEnd, {}, {}, 0, start});
    // A loop starting at index 2 with two body steps ends at 5, which jumps to 2, while the start
    // jumps to 6. Set by index, since push_back may move the steps.
    steps_[start].jump = steps_.size();
    return *this;
}

} // namespace Engine
