#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// The ear of 3D voices: where it is and which way it faces (world space, right-handed).
struct AudioListener {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, -1};
    glm::vec3 up{0, 1, 0};
};

} // namespace Engine
