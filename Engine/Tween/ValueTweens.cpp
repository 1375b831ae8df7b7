/*
 * Tweens values behind accessors: Begin settles the start value once the delay is over, and Apply
 * blends from it to the target and passes the result to the setter.
 */
#include "Engine/Tween/ValueTweens.h"

namespace Engine {
namespace {
// Exact at both ends (p = 0 gives a, p = 1 gives b).
float Mix(float a, float b, float p) {
    // Not clamped: from 10 to 20, p = 1.1 gives 21, so an ease that overshoots carries the value
    // past its target.
    return a * (1.0f - p) + b * p;
}
} // namespace

ColorTween::ColorTween(Object* owner, std::function<Color()> get, std::function<void(const Color&)> set,
                       const Color& target, float duration)
    : TweenState(owner, duration), get_(std::move(get)), set_(std::move(set)), target_(target) {}

void ColorTween::Begin() {
    start_ = get_();
}

void ColorTween::Apply(float p) {
    set_(Color(Mix(start_.r, target_.r, p), Mix(start_.g, target_.g, p), Mix(start_.b, target_.b, p),
               Mix(start_.a, target_.a, p)));
}

FloatTween::FloatTween(Object* owner, std::function<float()> get, std::function<void(float)> set,
                       float target, float duration)
    : TweenState(owner, duration), get_(std::move(get)), set_(std::move(set)), start_(0), target_(target) {}

FloatTween::FloatTween(Object* owner, float from, float to, std::function<void(float)> set, float duration)
    : TweenState(owner, duration), set_(std::move(set)), start_(from), target_(to) {}

void FloatTween::Begin() {
    // Without a getter the start given to the constructor stands, whatever the delay.
    if (get_) start_ = get_();
}

void FloatTween::Apply(float p) {
    set_(Mix(start_, target_, p));
}

} // namespace Engine
