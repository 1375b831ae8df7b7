/*
 * Derives two independent results from a voice's settings and the listener's pose: a scalar gain,
 * and a direction that is either unit length or zero. VoiceGain gets its falloff from
 * DistanceGain, while ListenerSpaceDirection rebuilds the listener's axes and projects the offset
 * onto them. Nothing is stored between calls, so their order does not matter.
 */
#include "Engine/Audio/Spatialization.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

float DistanceGain(RolloffMode rolloff, float minDistance, float maxDistance, float distance) {
    // Ordering the limits keeps the linear division from reaching zero: when both are equal, a
    // distance past the minimum is also past the maximum and returns 0 first.
    minDistance = std::max(minDistance, 0.0f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance) return 1;
    switch (rolloff) {
    case RolloffMode::Linear:
        if (distance >= maxDistance) return 0;
        return (maxDistance - distance) / (maxDistance - minDistance);
    case RolloffMode::Logarithmic:
        // With limits 1 and 500, distance 4 gives 0.25, and everything beyond 500 stays at 0.002.
        return minDistance / std::min(distance, maxDistance);
    }
    return 1;
}

float VoiceGain(const VoiceSettings& settings, const AudioListener& listener) {
    if (settings.mute) return 0;
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    float spatial = 1;
    if (blend > 0) {
        const float distance = glm::distance(settings.position, listener.position);
        spatial = DistanceGain(settings.rolloff, settings.minDistance, settings.maxDistance, distance);
    }
    // Only the 3D share is attenuated: blend 0.5 with a spatial gain of 0.2 gives 0.5 + 0.1 = 0.6
    // before volume.
    return std::clamp(settings.volume, 0.0f, 1.0f) * ((1 - blend) + blend * spatial);
}

glm::vec3 ListenerSpaceDirection(const VoiceSettings& settings, const AudioListener& listener) {
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    const glm::vec3 offset = settings.position - listener.position;
    const float length = glm::length(offset);
    if (blend <= 0 || length < 1e-5f) return glm::vec3(0);

    glm::vec3 forward = listener.forward;
    glm::vec3 right = glm::cross(forward, listener.up);
    if (glm::length(forward) < 1e-5f || glm::length(right) < 1e-5f) {
        // A degenerate orientation (zero or parallel vectors) falls back to the default one.
        forward = AudioListener{}.forward;
        right = glm::cross(forward, AudioListener{}.up);
    }
    forward = glm::normalize(forward);
    right = glm::normalize(right);
    // Rebuilt from the other two axes, so the basis stays orthogonal even when the listener's up
    // is not perpendicular to forward.
    const glm::vec3 up = glm::cross(right, forward);
    const glm::vec3 world = offset / length;
    const glm::vec3 local(glm::dot(world, right), glm::dot(world, up), -glm::dot(world, forward));
    // A partly 2D voice is drawn towards straight ahead, which pans to the centre.
    const glm::vec3 blended = glm::mix(glm::vec3(0, 0, -1), local, blend);
    // A voice directly behind at blend 0.5 averages (0, 0, -1) and (0, 0, 1) to nothing; dividing
    // by that length would give NaN.
    const float blendedLength = glm::length(blended);
    return blendedLength < 1e-5f ? glm::vec3(0) : blended / blendedLength;
}

} // namespace Engine
