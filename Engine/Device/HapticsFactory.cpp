/*
 * Picks the haptics device for a run, trying real hardware first and ending at the logger, so the
 * result is never null.
 */
#include "Engine/Device/HapticsFactory.h"

#include "Engine/Device/HapticsLogger.h"
#include "Engine/Device/HapticsRumble.h"
#ifdef __EMSCRIPTEN__
#include "Engine/Platform/WebHaptics.h"
#endif

namespace Engine {

std::unique_ptr<Haptics> OpenHaptics(bool headless) {
    // Returning here keeps a headless run from probing any device.
    if (headless) return std::make_unique<HapticsLogger>();
#ifdef __EMSCRIPTEN__
    if (auto vibration = WebHaptics::Open()) return vibration;
#else
    if (auto rumble = HapticsRumble::Open()) return rumble;
#endif
    return std::make_unique<HapticsLogger>();
}

} // namespace Engine
