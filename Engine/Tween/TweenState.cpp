#include "Engine/Tween/TweenState.h"

#include "Engine/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine {
namespace {
// Frame times are floats summed in doubles: a play that ends a hair short still ends.
constexpr double Tolerance = 1e-6;
} // namespace

TweenState::TweenState(Object* owner, float duration)
    : owner_(owner), hasOwner_(owner != nullptr), duration_(std::max(0.0f, duration)) {}

void TweenState::Advance(double dt) {
    if (finished_) return;
    try {
        if (!started_) {
            waited_ += dt;
            if (waited_ < delay - Tolerance) return;
            dt = std::max(0.0, waited_ - delay);
            Start();
        }
        elapsed_ += dt;
        // Time left over at the end of a play carries into the next, so loops keep their pace.
        while (elapsed_ >= duration_ - Tolerance) {
            ++plays_;
            if (loops >= 0 && plays_ >= std::max(loops, 1)) {
                Finish(true);
                return;
            }
            if (duration_ <= 0) {
                // An endless zero-length tween plays once per frame instead of spinning here.
                elapsed_ = 0;
                break;
            }
            elapsed_ = std::max(0.0, elapsed_ - duration_);
        }
        Apply(ProgressAt(plays_, elapsed_));
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown exception");
    }
}

void TweenState::Kill(bool complete) {
    try {
        Finish(complete);
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown exception");
    }
}

void TweenState::Start() {
    started_ = true;
    Begin();
}

float TweenState::ProgressAt(int play, double elapsed) const {
    float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed / duration_)) : 1.0f;
    // A yoyo's odd plays run the forward play backwards in time.
    bool backward = loopType == LoopType::Yoyo && play % 2 == 1;
    return EaseValue(ease, backward ? 1.0f - t : t);
}

float TweenState::EndProgress() const {
    if (loopType == LoopType::Restart) return 1.0f;
    // An endless yoyo completes as if this round trip were its last, back at its start.
    int lastPlay = loops < 0 ? 1 : std::max(loops, 1) - 1;
    return lastPlay % 2 == 1 ? 0.0f : 1.0f;
}

void TweenState::Finish(bool complete) {
    if (finished_) return;
    if (OwnerGone()) complete = false;
    if (complete) {
        if (!started_) Start();
        Apply(EndProgress());
    }
    // Ended before the callback runs, so the callback may kill, query or start tweens freely.
    finished_ = true;
    std::function<void()> callback = std::move(onComplete);
    onComplete = nullptr;
    if (!complete || !callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween completion threw: ") + e.what(), "Tween");
    } catch (...) {
        Log::Error("tween completion threw an unknown exception", "Tween");
    }
}

void TweenState::Fail(const char* what) {
    finished_ = true;
    onComplete = nullptr;
    Log::Error(std::string("tween stopped, it threw: ") + what, "Tween");
}

} // namespace Engine
