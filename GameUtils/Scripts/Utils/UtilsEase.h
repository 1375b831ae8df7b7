/*
 * Maps progress t to eased progress with pure constexpr functions, from 0 at t = 0 to 1 at t = 1.
 * Inputs are not clamped, so the caller keeps t in range.
 */
#pragma once

namespace Velmora::GameUtils {

// Polynomial easing curves over t in [0, 1]. The InOut forms switch to the second half at t = 0.5.
class UtilsEase {
public:
    static constexpr float InQuad(float t) { return t * t; }
    static constexpr float OutQuad(float t) { return t * (2.0f - t); }
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    static constexpr float InOutQuad(float t) {
        return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
    }

    static constexpr float InCubic(float t) { return t * t * t; }
    static constexpr float OutCubic(float t) { return (t - 1.0f) * (t - 1.0f) * (t - 1.0f) + 1.0f; }
    static constexpr float InOutCubic(float t) {
        return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    }

    static constexpr float InQuart(float t) { return t * t * t * t; }
    // u runs from -1 to 0 and its fourth power is positive, so it is subtracted from 1.
    static constexpr float OutQuart(float t) {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    static constexpr float InOutQuart(float t) {
        const float u = t - 1.0f;
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    }

    static constexpr float InQuint(float t) { return t * t * t * t * t; }
    // The fifth power keeps the minus sign of u, so here 1 is added.
    static constexpr float OutQuint(float t) {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    static constexpr float InOutQuint(float t) {
        const float u = t - 1.0f;
        return t < 0.5f ? 16.0f * t * t * t * t * t : 16.0f * u * u * u * u * u + 1.0f;
    }
};

} // namespace Velmora::GameUtils
