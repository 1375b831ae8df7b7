#include "Engine/Platform/WebHaptics.h"

#include <emscripten.h>

#include <cmath>

namespace Engine {
namespace {

EM_JS(int, web_can_vibrate, (),
      { return typeof navigator == "object" && typeof navigator.vibrate == "function"; });

// A browser refuses before the first touch (and says so in the console, so no call is made
// then) or in a hidden tab; that is no error.
EM_JS(void, web_vibrate, (int ms), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

} // namespace

std::unique_ptr<WebHaptics> WebHaptics::Open() {
    if (!web_can_vibrate()) return nullptr;
    return std::unique_ptr<WebHaptics>(new WebHaptics());
}

void WebHaptics::Vibrate(const HapticPulse& pulse) {
    const int ms = static_cast<int>(std::lround(pulse.duration * 1000.0f));
    if (ms > 0 && pulse.strength > 0) web_vibrate(ms);
}

void WebHaptics::PlayPreset(HapticPreset preset) {
    Vibrate(PulseFor(preset));
}

void WebHaptics::PlayConstant(float amplitude, float frequency, float duration) {
    Vibrate(ConstantPulse(amplitude, frequency, duration));
}

} // namespace Engine
