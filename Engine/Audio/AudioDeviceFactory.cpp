/*
 * Chooses the device at start-up and hands back a non-null one in each case; the reason OpenAL
 * gave for failing ends up in the warning.
 */
#include "Engine/Audio/AudioDeviceFactory.h"

#include "Engine/Audio/NullAudioDevice.h"
#include "Engine/Audio/OpenALAudioDevice.h"
#include "Engine/Log.h"

namespace Engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    std::string failure;
    if (auto device = OpenALAudioDevice::Open(&failure)) return device;
    Log::Warning("No audio output device; the game runs without sound", failure);
    return std::make_unique<NullAudioDevice>();
}

} // namespace Engine
