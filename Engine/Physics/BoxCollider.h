#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A box in the node's local space: centre and full size, before the node's scale.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void Fields(FieldIO& io) override;
    Shape WorldShape() const override;
};

} // namespace Engine
