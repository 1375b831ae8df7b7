/*
 * Adjusts or ends a tween through a weak handle; once the tween has finished or its owner is gone,
 * the calls do nothing and can still be chained.
 */
#include "Engine/Tween/Tween.h"

#include "Engine/Tween/TweenState.h"

namespace Engine {

// The returned pointer keeps the state alive while the caller uses it.
std::shared_ptr<TweenState> Tween::Live() const {
    auto state = state_.lock();
    return state && !state->Finished() && !state->OwnerGone() ? state : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = Live()) s->delay = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = Live()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = Live()) {
        s->loops = loops;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = Live()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback instead of adding to it.
    if (auto s = Live()) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto s = Live()) s->Kill(complete);
}

} // namespace Engine
