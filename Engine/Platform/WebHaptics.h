#pragma once
#include "Engine/Device/Haptics.h"

#include <memory>

namespace Engine {

// The browser's Vibration API: each pulse vibrates for its duration (the API knows no strength
// or sharpness). Only where the browser has the API; elsewhere the logging stand-in is used.
class WebHaptics final : public Haptics {
public:
    static std::unique_ptr<WebHaptics> Open();
    std::string Name() const override { return "Vibration API"; }
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

private:
    WebHaptics() = default;
    static void Vibrate(const HapticPulse& pulse);
};

} // namespace Engine
