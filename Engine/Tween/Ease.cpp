/*
 * Maps linear progress to eased progress. The power curves all rest on PowIn: PowOut is its mirror
 * image, and PowInOut joins two half-size copies at the midpoint.
 */
#include "Engine/Tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

float PowIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

float PowOut(float t, int power) {
    return 1.0f - PowIn(1.0f - t, power);
}

float PowInOut(float t, int power) {
    // With power 2, t = 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and t = 0.75 gives 0.875; the halves
    // meet at 0.5.
    if (t < 0.5f) return PowIn(2.0f * t, power) * 0.5f;
    return 1.0f - PowIn(2.0f - 2.0f * t, power) * 0.5f;
}

constexpr float BackOvershoot = 1.70158f;

} // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return PowIn(t, 2);
    case Ease::OutQuad:
        return PowOut(t, 2);
    case Ease::InOutQuad:
        return PowInOut(t, 2);
    case Ease::InCubic:
        return PowIn(t, 3);
    case Ease::OutCubic:
        return PowOut(t, 3);
    case Ease::InOutCubic:
        return PowInOut(t, 3);
    case Ease::InQuart:
        return PowIn(t, 4);
    case Ease::OutQuart:
        return PowOut(t, 4);
    case Ease::InOutQuart:
        return PowInOut(t, 4);
    case Ease::InQuint:
        return PowIn(t, 5);
    case Ease::OutQuint:
        return PowOut(t, 5);
    case Ease::InOutQuint:
        return PowInOut(t, 5);
    case Ease::InBack:
        return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::OutBack: {
        // Mirrors InBack: u runs from -1 to 0, so the pull back becomes an overshoot near the end.
        float u = t - 1.0f;
        return 1.0f + u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot);
    }
    case Ease::OutElastic: {
        if (t <= 0.0f) return 0.0f;
        // The formula alone would give about 1.0005 at t = 1, so the end is pinned.
        if (t >= 1.0f) return 1.0f;
        constexpr float period = 2.0f * std::numbers::pi_v<float> / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * period) + 1.0f;
    }
    }
    return t;
}

} // namespace Engine
