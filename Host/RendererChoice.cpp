/*
 * Picks SDL's accelerated or software renderer, and falls back to software when acceleration fails
 * or proves to be a software rasteriser. Prepare runs before the window exists and leaves its
 * verdict in g_softwareKnown; Create relies on that flag, and without it goes straight to the
 * accelerated attempt.
 */
#include "Host/RendererChoice.h"

#include "Engine/Log.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Velmora::Host {

namespace {

bool g_softwareKnown = false;

std::string Lower(const char* text) {
    std::string s = text ? text : "";
    // std::tolower is undefined for negative values other than EOF, so each byte goes through
    // unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The GL renderer string of an SDL renderer drawing through OpenGL; empty for others.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    std::string name = info.name;
    // Searching from position 0 makes this a prefix test: "opengl" and "opengles2" pass, while
    // "direct3d" returns empty.
    if (name.rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looking the function up at run time spares the program from linking against a GL library.
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* text = glGetString ? glGetString(GlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

SDL_Renderer* Software(SDL_Window* window, const char* why) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) Engine::Log::Info(std::string("drawing with SDL's software renderer (") + why + ")");
    return renderer;
}

} // namespace

RendererChoice::Kind RendererChoice::Requested() {
    std::string value = Lower(std::getenv("VELMORA_RENDERER"));
    if (value == "software") return Kind::Software;
    if (value == "accelerated") return Kind::Accelerated;
    return Kind::Choose;
}

bool RendererChoice::IsSoftwareRasteriser(const char* glRenderer) {
    // Lower-casing plus a substring search finds "LLVMpipe" inside a longer driver string; null
    // becomes an empty name and gives false.
    std::string name = Lower(glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

bool RendererChoice::HasGpuDevice() {
#ifdef __linux__
    // With an error code, a probe that fails counts as an absent device instead of throwing.
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

void RendererChoice::Prepare() {
    Kind kind = Requested();
    // An explicit "accelerated" leaves this false even where no device is found, so Create still
    // makes the attempt.
    g_softwareKnown = kind == Kind::Software || (kind == Kind::Choose && !HasGpuDevice());
    // A software window is otherwise shown through an OpenGL texture, which loads the GL
    // driver (tens of MiB) just to copy pixels the window system can take directly.
    if (g_softwareKnown) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Renderer* RendererChoice::Create(SDL_Window* window) {
    Kind kind = Requested();
    if (g_softwareKnown)
        return Software(window, kind == Kind::Software ? "VELMORA_RENDERER=software" : "no GPU device");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return Software(window, "no accelerated renderer");
    std::string gl = GlRendererOf(renderer);
    // Only a free choice is overruled; a forced "accelerated" keeps even a rasteriser such as
    // llvmpipe.
    if (kind == Kind::Choose && IsSoftwareRasteriser(gl.c_str())) {
        // SDL allows one renderer per window, so this one must go before the software one can be
        // created.
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        std::string why = "the accelerated one is " + gl;
        return Software(window, why.c_str());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Engine::Log::Info(std::string("drawing with SDL's ") + (info.name ? info.name : "?") + " renderer" +
                      (gl.empty() ? "" : " on " + gl));
    return renderer;
}

} // namespace Velmora::Host
