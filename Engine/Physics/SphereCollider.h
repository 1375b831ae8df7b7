#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A sphere in the node's local space; the node's largest scale axis scales the radius.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    void Fields(FieldIO& io) override;
    Shape WorldShape() const override;
};

} // namespace Engine
