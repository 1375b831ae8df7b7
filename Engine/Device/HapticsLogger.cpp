/*
 * Writes each haptics request to the debug log instead of playing it.
 */
#include "Engine/Device/HapticsLogger.h"

#include "Engine/Log.h"

#include <cstdio>

namespace Engine {

void HapticsLogger::PlayPreset(HapticPreset preset) {
    Log::Debug(std::string("[Haptics] ") + HapticPresetName(preset));
}

void HapticsLogger::PlayConstant(float amplitude, float frequency, float duration) {
    char text[96];
    // snprintf never writes past the buffer; extremely large values would only cut the line short.
    std::snprintf(text, sizeof text, "[Haptics] Constant amplitude %.2f frequency %.2f duration %.3f s",
                  amplitude, frequency, duration);
    Log::Debug(text);
}

} // namespace Engine
