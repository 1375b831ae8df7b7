#pragma once
#include "Engine/Device/Haptics.h"

#include <memory>

namespace Engine {

// The run's haptics: SDL rumble where a rumble-capable device exists (never when headless),
// otherwise the logging stand-in. Install it with Haptics::SetCurrent.
std::unique_ptr<Haptics> OpenHaptics(bool headless);

} // namespace Engine
