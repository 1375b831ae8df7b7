#pragma once
#include <string>

namespace Engine {

// The nine preset kinds of haptic feedback.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* HapticPresetName(HapticPreset preset);

// One rumble: strength 0..1; sharpness 0..1 from the heavy low-frequency motor (0) to the light
// high-frequency one (1); duration in seconds.
struct HapticPulse {
    float strength = 0;
    float sharpness = 0;
    float duration = 0;
};

// How each preset feels:
//
//   preset         strength  sharpness  duration
//   Selection        0.30       0.90      12 ms   a faint tick
//   Success          0.60       0.60      90 ms
//   Warning          0.75       0.40     120 ms
//   Failure          1.00       0.20     180 ms   the longest, heaviest buzz
//   LightImpact      0.35       0.70      20 ms
//   MediumImpact     0.60       0.50      30 ms
//   HeavyImpact      0.90       0.30      45 ms
//   RigidImpact      0.80       1.00      15 ms   short and hard
//   SoftImpact       0.50       0.00      60 ms   long and dull
HapticPulse PulseFor(HapticPreset preset);

// A constant vibration: amplitude 0..1 becomes the strength, frequency 0..1 the sharpness,
// duration stays in seconds. Values out of range are clamped.
HapticPulse ConstantPulse(float amplitude, float frequency, float duration);

// The device's haptics. The process has one current device; without one set, a stand-in that
// logs each request is used, so machines without a vibrator work the same.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual std::string Name() const = 0;
    virtual void PlayPreset(HapticPreset preset) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;

    static Haptics& Current();
    // Null puts the logging stand-in back.
    static void SetCurrent(Haptics* haptics);
};

} // namespace Engine
