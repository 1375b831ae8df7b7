#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// How a 3D voice fades with distance. Logarithmic: gain minDistance / distance, held at its value
// at maxDistance beyond it. Linear: full up to minDistance, falling to silence at maxDistance.
enum class RolloffMode { Logarithmic, Linear };

// Everything a voice's sounds are played with. Changes apply at once to what is sounding.
struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate factor, > 0
    bool loop = false; // applies to the voice's own clip, never to one-shots
    bool mute = false;
    float spatialBlend = 0; // 0 = 2D (no distance or direction), 1 = fully 3D
    glm::vec3 position{0};  // world position, used when spatialBlend > 0
    float minDistance = 1;
    float maxDistance = 500;
    RolloffMode rolloff = RolloffMode::Logarithmic;
};

} // namespace Engine
