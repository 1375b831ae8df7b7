#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace Velmora::Host {

// The renderer for the game's window. SDL's accelerated renderer on a machine without a GPU
// is a software rasteriser behind OpenGL (llvmpipe, softpipe, swrast): slower, and far heavier
// in memory, than SDL's own software renderer, which is then used instead. The environment
// variable VELMORA_RENDERER forces a choice: "software" or "accelerated" (anything else:
// choose). Call before the window is created (it sets SDL hints); logs the choice.
class RendererChoice {
public:
    enum class Kind { Choose, Software, Accelerated };
    static Kind Requested();
    // Before SDL_CreateWindow: a software choice known now keeps SDL from loading OpenGL.
    static void Prepare();
    static SDL_Renderer* Create(SDL_Window* window);
    // True for a renderer name of a GL software rasteriser.
    static bool IsSoftwareRasteriser(const char* glRenderer);
    // Whether the machine has a GPU device a GL driver could use.
    static bool HasGpuDevice();
};

} // namespace Velmora::Host
