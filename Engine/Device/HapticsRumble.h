#pragma once
#include "Engine/Device/Haptics.h"

#include <memory>

struct _SDL_GameController;
struct _SDL_Haptic;

namespace Engine {

// Haptics through SDL's rumble: a game controller's two motors, or else a haptic device's
// rumble effect. Each request becomes one pulse (see PulseFor), split between the motors by
// its sharpness.
class HapticsRumble final : public Haptics {
public:
    // The first rumble-capable device, or null when there is none.
    static std::unique_ptr<HapticsRumble> Open();
    ~HapticsRumble() override;

    std::string Name() const override { return name_; }
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

private:
    HapticsRumble(_SDL_GameController* controller, _SDL_Haptic* haptic, std::string name);
    void Play(const HapticPulse& pulse);

    _SDL_GameController* controller_;
    _SDL_Haptic* haptic_;
    std::string name_;
};

} // namespace Engine
