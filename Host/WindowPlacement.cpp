/*
 * Computes, validates and stores the window's rectangle. What LoadPlacement finds, possibly
 * nothing, is meant for RestorePlacement, which returns it unchanged while it is usable and
 * otherwise turns to DefaultPlacement. SavePlacement writes the same five keys that loading reads.
 */
#include "Host/WindowPlacement.h"

#include "Engine/Store/SettingsStore.h"

#include <SDL.h>
#include <algorithm>

namespace Velmora::Host {

namespace {
constexpr int ReferenceWidth = 540, ReferenceHeight = 1170;
constexpr int MinimumSide = 200;
constexpr double UsableShare = 0.92; // of the usable height, leaving the window's frame room
constexpr int TitleBarHeight = 32;   // what must stay on a display for the window to be moved back

constexpr const char* KeyX = "WindowX";
constexpr const char* KeyY = "WindowY";
constexpr const char* KeyWidth = "WindowWidth";
constexpr const char* KeyHeight = "WindowHeight";
constexpr const char* KeyFullscreen = "WindowFullscreen";
} // namespace

WindowPlacement DefaultPlacement(const SDL_Rect& usable) {
    WindowPlacement p;
    // On a usable area of 1920 x 1040 the height is 956 (1040 * 0.92, truncated) and the width
    // 441, placed at 739, 42 from the area's corner.
    p.height = std::min(ReferenceHeight, static_cast<int>(usable.h * UsableShare));
    p.width = p.height * ReferenceWidth / ReferenceHeight;
    // On a narrow area the width decides instead: 400 x 1200 first gives 509 x 1104, then 400 x
    // 866.
    if (p.width > usable.w) {
        p.width = usable.w;
        p.height = p.width * ReferenceHeight / ReferenceWidth;
    }
    // The minimum wins over the usable area and over the shape, so on a tiny display the window
    // may overhang it.
    p.width = std::max(p.width, MinimumSide);
    p.height = std::max(p.height, MinimumSide);
    p.x = usable.x + (usable.w - p.width) / 2;
    p.y = usable.y + (usable.h - p.height) / 2;
    return p;
}

WindowPlacement RestorePlacement(const std::optional<WindowPlacement>& stored,
                                 std::span<const SDL_Rect> displays) {
    const SDL_Rect fallback{0, 0, ReferenceWidth, ReferenceHeight};
    const SDL_Rect& first = displays.empty() ? fallback : displays.front();
    if (!stored) return DefaultPlacement(first);
    const SDL_Rect titleBar{stored->x, stored->y, stored->width, TitleBarHeight};
    for (const SDL_Rect& display : displays) {
        SDL_Rect shared{};
        // One display alone must show the title bar's full height and at least 100 pixels of its
        // width. On a display spanning 0 to 1920, a window at x 1820 stays and one at 1821 is
        // moved.
        if (stored->width >= MinimumSide && stored->height >= MinimumSide && stored->width <= display.w &&
            stored->height <= display.h && SDL_IntersectRect(&titleBar, &display, &shared) &&
            shared.w >= MinimumSide / 2 && shared.h == TitleBarHeight)
            return *stored;
    }
    WindowPlacement moved = DefaultPlacement(first);
    // Only the rectangle is replaced; the fullscreen state outlives a lost display.
    moved.fullscreen = stored->fullscreen;
    return moved;
}

std::optional<WindowPlacement> LoadPlacement(const Engine::SettingsStore& store) {
    // A size is required, while a missing position falls back to 0, 0.
    if (!store.HasKey(KeyWidth) || !store.HasKey(KeyHeight)) return std::nullopt;
    return WindowPlacement{store.GetInt(KeyX, 0), store.GetInt(KeyY, 0), store.GetInt(KeyWidth, 0),
                           store.GetInt(KeyHeight, 0), store.GetInt(KeyFullscreen, 0) != 0};
}

void SavePlacement(Engine::SettingsStore& store, const WindowPlacement& placement) {
    store.SetInt(KeyX, placement.x);
    store.SetInt(KeyY, placement.y);
    store.SetInt(KeyWidth, placement.width);
    store.SetInt(KeyHeight, placement.height);
    store.SetInt(KeyFullscreen, placement.fullscreen ? 1 : 0);
}

} // namespace Velmora::Host
