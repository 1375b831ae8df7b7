#pragma once
#include "Engine/Camera/Ray.h"
#include "Engine/Component.h"

#include <glm/glm.hpp>

namespace Engine {

// A view of the world from its node, looking along the node's forward axis (+z) with its up
// axis up. The aspect ratio is the screen's. Screen points are in pixels, origin top-left,
// y down.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units

    void Fields(FieldIO& io) override;

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // x, y in screen pixels; z the depth in front of the camera in world units (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

} // namespace Engine
