#pragma once
#include "Engine/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Camera;

// Keeps something lying in its node's xy plane (a flat picture, a control on a world canvas)
// readable from camera: in the late step it turns the node about its own z axis, by quarter
// turns from its rotation at rest, to the turn whose y axis points most nearly up on camera's
// screen. Quarter turns keep a square's outline, so a turned node still covers its place, and a
// view that stays put leaves the node alone.
class UprightConstraint final : public Component {
    ENGINE_COMPONENT(UprightConstraint)
public:
    Ref<Camera> camera;

    void Fields(FieldIO& io) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Quarter turns (0 to 3) currently applied.
    int Turns() const { return turns_; }

private:
    glm::quat rest_{1, 0, 0, 0};
    int turns_ = 0;
};

} // namespace Engine
