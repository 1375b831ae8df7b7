#pragma once
#include "Engine/Camera/Ray.h"
#include "Engine/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class Camera;

// A camera's world-to-screen mapping at its current placement and the screen's current size,
// with the matrices worked out once for many points (a fit or a frame projects thousands).
class ScreenProjection {
public:
    explicit ScreenProjection(const Camera& camera);
    // As Camera::WorldToScreenPoint.
    glm::vec3 operator()(const glm::vec3& world) const;

private:
    glm::mat4 view_, projection_;
    glm::vec2 size_;
};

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
    // For many points at one placement, ScreenProjection.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return ScreenProjection(*this)(world); }
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

} // namespace Engine
