#pragma once
#include "Engine/Audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace Velmora::GameUtils {

// The process's audio output, on which every AudioSource makes its voice. Until one is opened
// it is a null device keeping time on the current world's real clock, so code and tests behave
// alike with or without sound.
class SoundOutput {
public:
    SoundOutput() = delete;

    static Engine::AudioDevice& Device();
    // The system's output, or the null device when headless or when no output can be opened.
    static void Open(bool headless);
    // Replaces the device (tests, benchmarks); null puts the null device back.
    static void Install(std::unique_ptr<Engine::AudioDevice> device);
    // Changes whenever the device is replaced: voices made on an older device are gone.
    static uint64_t Generation();
};

} // namespace Velmora::GameUtils
