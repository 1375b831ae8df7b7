#pragma once
#include <glm/glm.hpp>

namespace Engine {

// Axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Intersects(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

// A collider's volume in world space: an oriented box or a sphere.
struct Shape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};        // box: unit axes as columns
    glm::vec3 halfExtents{0.0f}; // box: along each axis
    float radius = 0.0f;         // sphere

    static Shape Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents);
    static Shape Sphere(const glm::vec3& center, float radius);

    Bounds WorldBounds() const;
    // Radius of a sphere around the centre that holds the whole shape.
    float BoundingRadius() const;
    // Point of the shape nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
};

} // namespace Engine
