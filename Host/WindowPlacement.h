#pragma once
#include <optional>
#include <span>

struct SDL_Rect;

namespace Engine {
class SettingsStore;
}

namespace Velmora::Host {

// Where the window stands on the desktop, kept in the store between runs.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The phone-shaped default on a display's usable area: the reference 540 x 1170 where it fits,
// else as tall as most of the area allows at the same shape, centred.
WindowPlacement DefaultPlacement(const SDL_Rect& usable);
// The stored placement while its title bar still lies on one of the displays and it fits there;
// else the default on the first display (a screen that went away, a smaller one).
WindowPlacement RestorePlacement(const std::optional<WindowPlacement>& stored,
                                 std::span<const SDL_Rect> displays);

std::optional<WindowPlacement> LoadPlacement(const Engine::SettingsStore& store);
void SavePlacement(Engine::SettingsStore& store, const WindowPlacement& placement);

} // namespace Velmora::Host
