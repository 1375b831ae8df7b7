#pragma once
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/LoopType.h"

#include <functional>
#include <memory>

namespace Engine {

class TweenState;

// Handle to a tween made by Tweens. Cheap to copy, and safe to keep after the tween has ended
// (or its world is gone): IsActive() is then false and every call does nothing. Set options
// right after creating the tween; they take effect from its next frame.
class Tween {
public:
    Tween() = default;

    // Running or waiting out its delay.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Seconds before it starts (and reads its start values). Ignored once it has started.
    Tween& SetDelay(float seconds);
    // Unset, a tween eases with DefaultEase (OutQuad); a shake runs linearly.
    Tween& SetEase(Ease ease);
    // Number of plays in all (1 by default; 2 with Yoyo = there and back); -1 repeats until
    // killed. Restart jumps back to the start values for each play, Yoyo plays alternately
    // forwards and backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, untouched by the time scale (for screens shown while the game is paused).
    Tween& SetUnscaled(bool unscaled);
    // Runs once when the tween reaches its end, or is killed with complete = true.
    Tween& OnComplete(std::function<void()> callback);
    // Stops the tween. Completing jumps it to its end values and runs its completion callback:
    // the end of its last play, or, for an endless tween, the end of one play (Restart) or one
    // round trip, back at the start (Yoyo). Without completing the value stays where it is.
    void Kill(bool complete = false);

private:
    friend class TweenSystem;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<TweenState> Live() const;

    std::weak_ptr<TweenState> state_;
};

} // namespace Engine
