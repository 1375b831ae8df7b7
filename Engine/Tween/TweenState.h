#pragma once
#include "Engine/Object.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/LoopType.h"

#include <algorithm>
#include <functional>

namespace Engine {

// One tween's clock: delay, plays and loops, easing and the end. Each kind derives from it to
// read its start values and write the animated value. The owner is held by a handle, so a
// destroyed owner ends the tween without touching it.
class TweenState {
public:
    // A null owner makes a tween that belongs to nothing and runs until it ends or is killed.
    TweenState(Object* owner, float duration);
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Moves the tween on by dt seconds of its clock (game or real time, per `unscaled`).
    void Advance(double dt);
    // Ends the tween. Completing first writes its end value and then runs its completion
    // callback; nothing is written or called when the owner is gone.
    void Kill(bool complete);

    bool Finished() const { return finished_; }
    // Seconds of its clock before it first writes a value (0 once it runs).
    double DelayLeft() const { return started_ ? 0.0 : std::max(0.0, static_cast<double>(delay) - waited_); }
    bool OwnerGone() const { return hasOwner_ && !owner_.Alive(); }
    // Identity of the owner, also once it is gone.
    const Object* Owner() const { return owner_.Raw(); }

    float delay = 0;
    Ease ease = DefaultEase;
    int loops = 1; // plays in all; -1 (or any negative) repeats until killed
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;
    long long bornFrame = 0; // frame in which it was created; it first moves in the next one

protected:
    // Reads the start values; runs once, when the delay is over.
    virtual void Begin() {}
    // Writes the value at eased progress p: 0 is the start value, 1 the target.
    virtual void Apply(float p) = 0;

private:
    void Start();
    float ProgressAt(int play, double elapsed) const;
    float EndProgress() const;
    void Finish(bool complete);
    void Fail(const char* what);

    Ref<Object> owner_;
    bool hasOwner_;
    double duration_;
    double waited_ = 0;  // delay time used so far
    double elapsed_ = 0; // time into the current play
    int plays_ = 0;      // plays finished
    bool started_ = false;
    bool finished_ = false;
};

} // namespace Engine
