#include "Engine/Tween/TweenSystem.h"

#include "Engine/Tween/TweenState.h"
#include "Engine/World.h"

#include <algorithm>
#include <limits>

namespace Engine {
namespace {
bool Live(const TweenState& t) {
    return !t.Finished() && !t.OwnerGone();
}
} // namespace

void TweenSystem::Run(World& world) {
    const long long frame = world.FrameCount();
    const double scaled = world.DeltaTime();
    const double real = world.UnscaledDeltaTime();
    bool anyEnded = false;
    // Callbacks may add tweens (they wait for the next frame) or kill any. Ended tweens leave
    // the list only here, after the pass, so a state stays put while it runs even if the list
    // grows and reallocates.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = tweens_[i].get();
        if (Live(*t) && t->bornFrame != frame) t->Advance(t->unscaled ? real : scaled);
        anyEnded = anyEnded || !Live(*t);
    }
    if (anyEnded) std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return !Live(*t); });
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state, long long frame) {
    state->bornFrame = frame;
    Tween handle(state);
    tweens_.push_back(std::move(state));
    return handle;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Tweens started by completion callbacks during this call are left running.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = tweens_[i].get();
        if (t->Owner() != target || !Live(*t)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    return target && std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& t) {
               return t->Owner() == target && Live(*t);
           });
}

TweenSystem::Due TweenSystem::NextChange() const {
    Due due{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const auto& t : tweens_) {
        if (!Live(*t)) continue;
        double& clock = t->unscaled ? due.real : due.game;
        clock = std::min(clock, t->DelayLeft());
    }
    return due;
}

int TweenSystem::Count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const std::shared_ptr<TweenState>& t) { return Live(*t); }));
}

} // namespace Engine
