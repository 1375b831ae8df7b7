/*
 * Stores a box in its node's space and turns it into a world-space shape on request.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/FieldIO.h"

namespace Engine {

void BoxCollider::Fields(FieldIO& io) {
    Collider::Fields(io);
    io("center", center);
    io("size", size);
}

Shape BoxCollider::WorldShape() const {
    Frame f = NodeFrame();
    glm::vec3 c(f.matrix * glm::vec4(center, 1.0f));
    // Half extents: size 4 at scale 3 gives 6, and a negative size counts as positive.
    return Shape::Box(c, f.axes, glm::abs(size) * 0.5f * f.scale);
}

} // namespace Engine
