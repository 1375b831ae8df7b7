/*
 * Places a local-space sphere in the world: the node's matrix carries the centre, and the absolute
 * radius is scaled by the node's scale.
 */
#include "Engine/Physics/SphereCollider.h"

#include "Engine/FieldIO.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SphereCollider::Fields(FieldIO& io) {
    Collider::Fields(io);
    io("center", center);
    io("radius", radius);
}

Shape SphereCollider::WorldShape() const {
    Frame f = NodeFrame();
    glm::vec3 c(f.matrix * glm::vec4(center, 1.0f));
    return Shape::Sphere(c, std::abs(radius) * std::max({f.scale.x, f.scale.y, f.scale.z}));
}

} // namespace Engine
