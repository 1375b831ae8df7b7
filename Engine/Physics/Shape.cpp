/*
 * Builds box and sphere shapes and answers bounds and nearest-point questions on them; box axes
 * must be unit length and perpendicular for the results to hold.
 */
#include "Engine/Physics/Shape.h"

#include <algorithm>

namespace Engine {

Shape Shape::Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = axes;
    s.halfExtents = halfExtents;
    return s;
}

Shape Shape::Sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Bounds Shape::WorldBounds() const {
    glm::vec3 extent(radius);
    if (kind == Kind::Box) {
        // Each world axis gets the box's half-extents projected onto it.
        glm::mat3 a = axes;
        // A box with half-extents of 1 turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x
        // and y, and 1 in z.
        for (int i = 0; i < 3; ++i)
            extent[i] = std::abs(a[0][i]) * halfExtents.x + std::abs(a[1][i]) * halfExtents.y +
                        std::abs(a[2][i]) * halfExtents.z;
    }
    return {center - extent, center + extent};
}

float Shape::BoundingRadius() const {
    return kind == Kind::Box ? glm::length(halfExtents) : radius;
}

glm::vec3 Shape::ClosestPoint(const glm::vec3& p) const {
    glm::vec3 d = p - center;
    if (kind == Kind::Sphere) {
        float len = glm::length(d);
        // With a radius of zero or more, the centre itself returns here, which keeps the division
        // from meeting zero.
        return len <= radius ? p : center + d * (radius / len);
    }
    glm::vec3 result = center;
    for (int i = 0; i < 3; ++i) {
        // Inside the box nothing is clamped, so p itself comes back.
        float t = std::clamp(glm::dot(d, axes[i]), -halfExtents[i], halfExtents[i]);
        result += axes[i] * t;
    }
    return result;
}

} // namespace Engine
