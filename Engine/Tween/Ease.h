#pragma once

namespace Engine {

// Shape of a tween's progress over time. In curves start slowly, Out curves end slowly, InOut
// curves do both. Back curves overshoot (Out) or pull back first (In); OutElastic springs past
// the end and settles.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    OutElastic,
};

// Easing of every tween that sets none: quick start, gentle landing, the usual feel of casual UI.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for linear progress t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every curve;
// Back and Elastic curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

} // namespace Engine
