#pragma once
#include "Engine/Component.h"
#include "Engine/Physics/Shape.h"

#include <cstddef>

namespace Engine {

class PhysicsWorld;

// A volume that physics queries and trigger notifications see while the collider is enabled on
// an active node. Its world shape follows the node's world position, rotation and scale.
class Collider : public Component {
public:
    // A trigger raises OnTriggerEnter on both nodes when another collider starts to overlap it.
    bool isTrigger = false;

    void Fields(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    // The volume in world space at the node's current placement.
    virtual Shape WorldShape() const = 0;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }

protected:
    // The node's world matrix as unit axes and the scale along each.
    struct Frame {
        glm::mat4 matrix{1.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 scale{0.0f};
    };
    Frame NodeFrame() const;

private:
    friend class PhysicsWorld;
    static constexpr size_t NoSlot = static_cast<size_t>(-1);
    size_t slot_ = NoSlot;       // index in the physics world's collider list
    long long sweptAtStep_ = -1; // physics step of lastCenter_ (a trigger sweeps from there)
    glm::vec3 lastCenter_{0.0f};
};

} // namespace Engine
