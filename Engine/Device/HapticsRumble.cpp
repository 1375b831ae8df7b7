/*
 * Plays haptic pulses on the first device SDL finds that can rumble. Open prefers a game
 * controller and tries plain haptic devices only when no controller qualifies, so an instance
 * holds exactly one of the two handles. Presets and constant vibrations both become a HapticPulse,
 * which Play converts to motor levels and milliseconds.
 */
#include "Engine/Device/HapticsRumble.h"

#include "Engine/Log.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr Uint32 Subsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

Uint16 Motor(float level) {
    // Maps 0..1 onto SDL's 16-bit motor range; the clamp keeps the rounded result from overflowing
    // it.
    return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 0xFFFF));
}
} // namespace

std::unique_ptr<HapticsRumble> HapticsRumble::Open() {
    if (SDL_InitSubSystem(Subsystems) != 0) {
        Log::Warning(std::string("[Haptics] SDL controllers unavailable: ") + SDL_GetError());
        return nullptr;
    }
    // A controller that opens but cannot rumble is closed again before the next one is tried.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller)) {
            const char* name = SDL_GameControllerName(controller);
            return std::unique_ptr<HapticsRumble>(
                new HapticsRumble(controller, nullptr, name ? name : "controller"));
        }
        SDL_GameControllerClose(controller);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // SDL needs the rumble effect initialised before SDL_HapticRumblePlay can be used, so a
        // device that fails this step is passed over.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            const char* name = SDL_HapticName(i);
            return std::unique_ptr<HapticsRumble>(new HapticsRumble(nullptr, haptic, name ? name : "haptic"));
        }
        SDL_HapticClose(haptic);
    }
    // SDL counts subsystem starts, so this balances the one above; on success the destructor does
    // it instead.
    SDL_QuitSubSystem(Subsystems);
    return nullptr;
}

HapticsRumble::HapticsRumble(_SDL_GameController* controller, _SDL_Haptic* haptic, std::string name)
    : controller_(controller), haptic_(haptic), name_("SDL rumble: " + std::move(name)) {}

HapticsRumble::~HapticsRumble() {
    // Devices are closed before their subsystems are shut down.
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(Subsystems);
}

void HapticsRumble::PlayPreset(HapticPreset preset) {
    Play(PulseFor(preset));
}

void HapticsRumble::PlayConstant(float amplitude, float frequency, float duration) {
    Play(ConstantPulse(amplitude, frequency, duration));
}

void HapticsRumble::Play(const HapticPulse& pulse) {
    const auto ms = static_cast<Uint32>(std::lround(pulse.duration * 1000));
    if (controller_) {
        // Sharp pulses lean on the light motor, dull ones on the heavy motor; 0.5 runs both fully.
        const float low = pulse.strength * std::min(1.0f, 2 * (1 - pulse.sharpness));
        // LightImpact (strength 0.35, sharpness 0.70) gives low 0.35 * 0.6 = 0.21 and high 0.35 *
        // 1 = 0.35.
        const float high = pulse.strength * std::min(1.0f, 2 * pulse.sharpness);
        SDL_GameControllerRumble(controller_, Motor(low), Motor(high), ms);
    } else if (haptic_) {
        // This effect takes a single strength, so sharpness is dropped here.
        SDL_HapticRumblePlay(haptic_, pulse.strength, ms);
    }
}

} // namespace Engine
