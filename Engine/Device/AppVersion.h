#pragma once

namespace Engine {

// The application's version as the player sees it (settings screen, analytics).
constexpr const char* AppVersion = "1.0.0";

} // namespace Engine
