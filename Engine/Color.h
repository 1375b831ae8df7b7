/*
 * A plain value type of four floats whose operations can run at compile time and return new
 * colours. Nothing clamps, so keeping components in range is up to the caller.
 */
#pragma once

namespace Engine {

// Linear RGBA colour, components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    // Default construction is fully transparent, whereas giving just three components makes the
    // colour opaque.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Component by component: a tint.
    friend constexpr Color operator*(const Color& a, const Color& b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }
    // A factor outside 0..1 extrapolates: from 0 to 1 at 1.5 gives 1.5.
    friend constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

} // namespace Engine
