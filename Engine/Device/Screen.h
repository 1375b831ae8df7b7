#pragma once

namespace Engine {

// The drawable size in pixels (the window's, or the offscreen target's when headless).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace Engine
