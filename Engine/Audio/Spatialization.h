#pragma once
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/VoiceSettings.h"

#include <glm/vec3.hpp>

namespace Engine {

// Gain of a fully 3D sound at `distance` from the listener (0..1).
float DistanceGain(RolloffMode rolloff, float minDistance, float maxDistance, float distance);

// Gain a voice's sounds get from its volume, mute and spatial placement (0..1).
float VoiceGain(const VoiceSettings& settings, const AudioListener& listener);

// Direction of the voice in the listener's frame (x right, y up, -z ahead), shortened towards the
// centre as spatialBlend falls; zero for a 2D voice or one at the listener, which sound centred.
glm::vec3 ListenerSpaceDirection(const VoiceSettings& settings, const AudioListener& listener);

} // namespace Engine
