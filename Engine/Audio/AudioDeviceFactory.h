#pragma once
#include "Engine/Audio/AudioDevice.h"

#include <memory>

namespace Engine {

// The run's audio device: the null device when headless; otherwise the system's default output
// through OpenAL, or, when that cannot be opened, one warning and the null device.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless);

} // namespace Engine
