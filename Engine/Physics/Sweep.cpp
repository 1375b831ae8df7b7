#include "Engine/Physics/Sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

float ProjectedRadius(const Shape& s, const glm::vec3& axis) {
    if (s.kind == Shape::Kind::Sphere) return s.radius;
    return s.halfExtents.x * std::abs(glm::dot(s.axes[0], axis)) +
           s.halfExtents.y * std::abs(glm::dot(s.axes[1], axis)) +
           s.halfExtents.z * std::abs(glm::dot(s.axes[2], axis));
}

// Two boxes under translation: exact on the separating axes (both boxes' faces and the
// crosses of their edges), each axis giving the open interval in which the projections overlap.
std::optional<SweepSpan> SweepBoxes(const Shape& a, const glm::vec3& dir, float maxDistance, const Shape& b) {
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            glm::vec3 c = glm::cross(a.axes[i], b.axes[j]);
            float len2 = glm::dot(c, c);
            if (len2 > 1e-8f) axes[count++] = c / std::sqrt(len2);
        }

    glm::vec3 offset = b.center - a.center;
    float enter = -Infinity, exit = Infinity;
    glm::vec3 normal(0.0f);
    for (int k = 0; k < count; ++k) {
        const glm::vec3& n = axes[k];
        float reach = ProjectedRadius(a, n) + ProjectedRadius(b, n) - ContactSlop;
        if (reach <= 0) return std::nullopt;
        float gap = glm::dot(offset, n);  // b's centre relative to a's along n
        float speed = glm::dot(dir, n);
        if (std::abs(speed) < 1e-9f) {
            if (std::abs(gap) >= reach) return std::nullopt;
            continue;
        }
        float t0 = (gap - reach) / speed, t1 = (gap + reach) / speed;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            normal = speed > 0 ? -n : n;
        }
        exit = std::min(exit, t1);
        if (enter >= exit) return std::nullopt;
    }
    if (exit <= 0 || enter >= maxDistance) return std::nullopt;
    return SweepSpan{enter, exit, normal};
}

glm::vec3 ContactNormal(const Shape& a, const glm::vec3& dir, float t, const Shape& b) {
    Shape moved = a;
    moved.center += dir * t;
    glm::vec3 toward = a.kind == Shape::Kind::Sphere ? moved.center - b.ClosestPoint(moved.center)
                                                     : moved.ClosestPoint(b.center) - b.center;
    return glm::dot(toward, toward) > 1e-12f ? glm::normalize(toward) : glm::vec3(0.0f);
}

// Any pair with a sphere: the gap (distance minus radii) of a translating convex pair is convex
// in the distance travelled, so its minimum is found by ternary search and the crossings by
// bisection.
template <class Gap>
std::optional<SweepSpan> SweepConvex(Gap gap, float length, const glm::vec3& dir, const Shape& a, const Shape& b) {
    auto inside = [&](float t) { return gap(t) < -ContactSlop; };
    if (length <= 0) {
        if (!inside(0)) return std::nullopt;
        return SweepSpan{-Infinity, Infinity, glm::vec3(0.0f)};
    }
    float lo = 0, hi = length;
    for (int i = 0; i < 80; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (gap(m1) <= gap(m2))
            hi = m2;
        else
            lo = m1;
    }
    float deepest = (lo + hi) / 2;
    if (!inside(deepest)) deepest = inside(0) ? 0 : length;
    if (!inside(deepest)) return std::nullopt;

    float enter = -Infinity;
    if (!inside(0)) {
        float l = 0, h = deepest;
        for (int i = 0; i < 50; ++i) {
            float m = (l + h) / 2;
            (inside(m) ? h : l) = m;
        }
        enter = h;
    }
    float exit = Infinity;
    if (!inside(length)) {
        float l = deepest, h = length;
        for (int i = 0; i < 50; ++i) {
            float m = (l + h) / 2;
            (inside(m) ? l : h) = m;
        }
        exit = h;
    }
    glm::vec3 normal = enter >= 0 ? ContactNormal(a, dir, enter, b) : glm::vec3(0.0f);
    return SweepSpan{enter, exit, normal};
}

float DistanceToBox(const glm::vec3& p, const Shape& box) { return glm::length(p - box.ClosestPoint(p)); }

} // namespace

std::optional<SweepSpan> Sweep(const Shape& moving, const glm::vec3& direction, float maxDistance,
                               const Shape& fixed) {
    bool isMoving = glm::dot(direction, direction) > 0 && maxDistance > 0;
    glm::vec3 dir = isMoving ? direction : glm::vec3(0.0f);
    if (moving.kind == Shape::Kind::Box && fixed.kind == Shape::Kind::Box)
        return SweepBoxes(moving, dir, isMoving ? maxDistance : 0.0f, fixed);

    // Beyond this distance the mover has passed the fixed shape for good.
    float passed = std::max(0.0f, glm::dot(fixed.center - moving.center, dir)) + moving.BoundingRadius() +
                   fixed.BoundingRadius() + 1.0f;
    float length = isMoving ? std::min(maxDistance, passed) : 0.0f;
    const Shape& a = moving;
    const Shape& b = fixed;
    if (a.kind == Shape::Kind::Sphere && b.kind == Shape::Kind::Sphere)
        return SweepConvex([&](float t) { return glm::length(a.center + dir * t - b.center) - a.radius - b.radius; },
                           length, dir, a, b);
    if (a.kind == Shape::Kind::Sphere)
        return SweepConvex([&](float t) { return DistanceToBox(a.center + dir * t, b) - a.radius; }, length, dir, a,
                           b);
    return SweepConvex([&](float t) { return DistanceToBox(b.center - dir * t, a) - b.radius; }, length, dir, a, b);
}

bool Overlaps(const Shape& a, const Shape& b) { return Sweep(a, glm::vec3(0.0f), 0.0f, b).has_value(); }

} // namespace Engine
