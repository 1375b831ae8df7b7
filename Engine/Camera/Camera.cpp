/*
 * Maps between world space and screen pixels using the node's pose, the lens fields and the
 * current screen size. ScreenProjection goes from world to screen with matrices, while
 * ScreenPointToRay goes back by scaling the view's extents directly instead of inverting them.
 * Both need the camera to be attached to a node.
 */
#include "Engine/Camera/Camera.h"

#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

} // namespace

void Camera::Fields(FieldIO& io) {
    io("fieldOfView", fieldOfView);
    io("nearClip", nearClip);
    io("farClip", farClip);
    io("orthographic", orthographic);
    io("orthographicSize", orthographicSize);
}

float Camera::Aspect() const {
    glm::vec2 size = ScreenSize();
    // A screen without height counts as square, which avoids dividing by zero.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The node's placement without its scale: a scaled camera node does not zoom.
    Node* node = GetNode();
    // The conjugate of a unit quaternion is its inverse. The translation applies first: points are
    // moved relative to the camera, then rotated into its axes.
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(node->Rotation()));
    return glm::translate(rotation, -node->Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

// Captures a snapshot: later changes to the camera or the screen need a new object.
ScreenProjection::ScreenProjection(const Camera& camera)
    : view_(camera.ViewMatrix()), projection_(camera.ProjectionMatrix()), size_(ScreenSize()) {}

glm::vec3 ScreenProjection::operator()(const glm::vec3& world) const {
    // View, then projection (not their product): the same rounding as one point at a time.
    glm::vec4 view = view_ * glm::vec4(world, 1.0f);
    glm::vec4 clip = projection_ * view;
    // A point level with a perspective camera has w near 0 and is reported at the screen's centre.
    glm::vec2 ndc = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    // On an 800 by 600 screen, ndc (0, 0.5) lands at (400, 150), since y is flipped.
    return {(ndc.x + 1) * 0.5f * size_.x, (1 - ndc.y) * 0.5f * size_.y, view.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size = ScreenSize();
    glm::vec2 ndc(size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? 1 - screen.y / size.y * 2 : 0);
    Node* node = GetNode();
    glm::quat rotation = node->Rotation();
    glm::vec3 position = node->Position();
    float aspect = Aspect();
    if (orthographic) {
        // Orthographic rays are parallel, so the screen point shifts the origin and not the
        // direction.
        glm::vec3 local(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, nearClip);
        return {position + rotation * local, glm::normalize(rotation * glm::vec3(0, 0, 1))};
    }
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 local(ndc.x * t * aspect, ndc.y * t, 1.0f); // on the plane one unit ahead
    // The local vector has depth 1, so multiplying by nearClip puts the origin exactly on the near
    // plane.
    return {position + rotation * (local * nearClip), glm::normalize(rotation * local)};
}

} // namespace Engine
