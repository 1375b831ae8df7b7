#include "Engine/Physics/Sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Narrows (enter, exit) to where the projections on one axis overlap deeper than the slop.
// gap: b's centre relative to a's along the axis; speed: a's along it; reach: the two
// projected half-widths; scale: the axis's length (the slop is in world units). False once
// the interval is empty.
bool ClipAxis(float gap, float speed, float reach, float scale, const glm::vec3& axis, float& enter,
              float& exit, glm::vec3& normal) {
    reach -= ContactSlop * scale;
    if (reach <= 0) return false;
    if (std::abs(speed) < 1e-9f * scale) return std::abs(gap) < reach;
    float t0 = (gap - reach) / speed, t1 = (gap + reach) / speed;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
        enter = t0;
        normal = speed > 0 ? -axis : axis;
    }
    exit = std::min(exit, t1);
    return enter < exit;
}

// Two boxes under translation: exact on the separating axes (both boxes' faces and the
// crosses of their edges), each axis giving the interval in which the projections overlap.
// Worked in a's frame, where b's axes are the columns of r.
std::optional<SweepSpan> SweepBoxes(const Shape& a, const glm::vec3& dir, float maxDistance, const Shape& b) {
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    glm::vec3 offset = b.center - a.center;
    float t[3], v[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = glm::dot(offset, a.axes[i]);
        v[i] = glm::dot(dir, a.axes[i]);
    }

    float enter = -Infinity, exit = Infinity;
    glm::vec3 normal(0.0f);
    for (int i = 0; i < 3; ++i) {
        float reach = ea[i] + eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (!ClipAxis(t[i], v[i], reach, 1.0f, a.axes[i], enter, exit, normal)) return std::nullopt;
    }
    for (int j = 0; j < 3; ++j) {
        float reach = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j] + eb[j];
        float gap = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        float speed = v[0] * r[0][j] + v[1] * r[1][j] + v[2] * r[2][j];
        if (!ClipAxis(gap, speed, reach, 1.0f, b.axes[j], enter, exit, normal)) return std::nullopt;
    }
    // With every edge of one box parallel to an edge of the other, the faces are all the axes
    // there are: the edge crosses are either degenerate or repeat a face.
    bool aligned = true;
    for (int i = 0; i < 3 && aligned; ++i)
        aligned = std::max({absR[i][0], absR[i][1], absR[i][2]}) > 1.0f - 1e-6f;
    for (int i = 0; i < 3 && !aligned; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Parallel edges give no axis of their own; the faces above cover them.
            float scale = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (scale < 1e-4f) continue;
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float reach =
                ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j] + eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float gap = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            float speed = v[i2] * r[i1][j] - v[i1] * r[i2][j];
            glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]) / scale;
            if (!ClipAxis(gap, speed, reach, scale, axis, enter, exit, normal)) return std::nullopt;
        }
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
std::optional<SweepSpan> SweepConvex(Gap gap, float length, const glm::vec3& dir, const Shape& a,
                                     const Shape& b) {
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

float DistanceToBox(const glm::vec3& p, const Shape& box) {
    return glm::length(p - box.ClosestPoint(p));
}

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
        return SweepConvex(
            [&](float t) { return glm::length(a.center + dir * t - b.center) - a.radius - b.radius; }, length,
            dir, a, b);
    if (a.kind == Shape::Kind::Sphere)
        return SweepConvex([&](float t) { return DistanceToBox(a.center + dir * t, b) - a.radius; }, length,
                           dir, a, b);
    return SweepConvex([&](float t) { return DistanceToBox(b.center - dir * t, a) - b.radius; }, length, dir,
                       a, b);
}

bool Overlaps(const Shape& a, const Shape& b) {
    return Sweep(a, glm::vec3(0.0f), 0.0f, b).has_value();
}

} // namespace Engine
