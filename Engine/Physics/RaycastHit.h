#pragma once
#include <glm/glm.hpp>

namespace Engine {

class Collider;

// What a cast met first.
struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;  // travelled by the cast shape before contact
    glm::vec3 point{0.0f};  // on the collider, nearest to the cast shape's centre at contact
    glm::vec3 normal{0.0f}; // the collider's surface normal there, facing the cast
};

} // namespace Engine
