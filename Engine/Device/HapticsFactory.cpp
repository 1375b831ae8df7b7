#include "Engine/Device/HapticsFactory.h"

#include "Engine/Device/HapticsLogger.h"
#include "Engine/Device/HapticsRumble.h"

namespace Engine {

std::unique_ptr<Haptics> OpenHaptics(bool headless) {
    if (!headless)
        if (auto rumble = HapticsRumble::Open()) return rumble;
    return std::make_unique<HapticsLogger>();
}

} // namespace Engine
