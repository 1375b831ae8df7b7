#pragma once
// A haptics device that records the name of every request instead of playing it.
#include "Engine/Device/Haptics.h"

#include <string>
#include <vector>

namespace Testing {

class CountingHaptics : public Engine::Haptics {
public:
    std::string Name() const override { return "Counting"; }
    void PlayPreset(Engine::HapticPreset preset) override {
        played.push_back(Engine::HapticPresetName(preset));
    }
    void PlayConstant(float, float, float) override { played.push_back("Constant"); }
    std::vector<std::string> played;
};

} // namespace Testing
