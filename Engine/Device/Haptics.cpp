/*
 * Supplies what the haptics devices share: preset names for logging, the pulse values behind each
 * preset, and the process's current device. A device turns a request into a pulse with PulseFor or
 * ConstantPulse and then plays it. Callers reach the device through Haptics::Current, which falls
 * back to a logger.
 */
#include "Engine/Device/Haptics.h"

#include "Engine/Device/HapticsLogger.h"

#include <algorithm>

namespace Engine {

namespace {
// Not owned: whoever installs a device must keep it alive until another one, or null, is set.
Haptics* g_current = nullptr;
}

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    return "?";
}

HapticPulse PulseFor(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return {0.30f, 0.90f, 0.012f};
    case HapticPreset::Success:
        return {0.60f, 0.60f, 0.090f};
    case HapticPreset::Warning:
        return {0.75f, 0.40f, 0.120f};
    case HapticPreset::Failure:
        return {1.00f, 0.20f, 0.180f};
    case HapticPreset::LightImpact:
        return {0.35f, 0.70f, 0.020f};
    case HapticPreset::MediumImpact:
        return {0.60f, 0.50f, 0.030f};
    case HapticPreset::HeavyImpact:
        return {0.90f, 0.30f, 0.045f};
    case HapticPreset::RigidImpact:
        return {0.80f, 1.00f, 0.015f};
    case HapticPreset::SoftImpact:
        return {0.50f, 0.00f, 0.060f};
    }
    // Reached only by a value outside the enum; the zero pulse has no strength and no duration.
    return {};
}

HapticPulse ConstantPulse(float amplitude, float frequency, float duration) {
    // Duration has a lower bound only: (1.4, -0.2, 0.5) becomes strength 1, sharpness 0 and 0.5 s.
    return {std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f), std::max(duration, 0.0f)};
}

Haptics& Haptics::Current() {
    static HapticsLogger standIn;
    return g_current ? *g_current : standIn;
}

void Haptics::SetCurrent(Haptics* haptics) {
    g_current = haptics;
}

} // namespace Engine
