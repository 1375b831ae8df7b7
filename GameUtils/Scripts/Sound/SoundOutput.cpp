/*
 * Keeps one audio device for the process in a function-local static, created on first use. Device
 * falls back to a null device, so callers always get a usable reference, and Install swaps the
 * device and raises the generation.
 */
#include "GameUtils/Scripts/Sound/SoundOutput.h"

#include "Engine/Audio/AudioDeviceFactory.h"
#include "Engine/Audio/NullAudioDevice.h"
#include "Engine/Log.h"
#include "Engine/World.h"

namespace Velmora::GameUtils {

namespace {
struct Output {
    std::unique_ptr<Engine::AudioDevice> device;
    uint64_t generation = 1;
};
Output& State() {
    static Output output;
    return output;
}

std::unique_ptr<Engine::AudioDevice> NullDevice() {
    // The world is looked up at each clock reading, so the device follows a change of current
    // world and reads 0 without one.
    return std::make_unique<Engine::NullAudioDevice>([] {
        const Engine::World* world = Engine::World::Current();
        return world ? world->RealTime() : 0.0;
    });
}
} // namespace

Engine::AudioDevice& SoundOutput::Device() {
    Output& state = State();
    // Only reached before any Install, so no older device is replaced and the generation stays as
    // it is.
    if (!state.device) state.device = NullDevice();
    return *state.device;
}

void SoundOutput::Open(bool headless) {
    // Headless runs keep the null device on the world's clock, which a headless run steps itself.
    Install(headless ? nullptr : Engine::OpenAudioDevice(false));
    Engine::Log::Info("[SOUNDMANAGER] output: " + Device().Name());
}

void SoundOutput::Install(std::unique_ptr<Engine::AudioDevice> device) {
    Output& state = State();
    state.device = device ? std::move(device) : NullDevice();
    ++state.generation;
}

uint64_t SoundOutput::Generation() {
    return State().generation;
}

} // namespace Velmora::GameUtils
