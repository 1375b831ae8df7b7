#pragma once
#include "Engine/Device/Haptics.h"

namespace Engine {

// Stand-in for a device without a vibrator: logs each request at debug level
// ("[Haptics] LightImpact").
class HapticsLogger final : public Haptics {
public:
    std::string Name() const override { return "Log"; }
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
};

} // namespace Engine
