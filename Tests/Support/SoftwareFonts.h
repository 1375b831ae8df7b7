#pragma once
#include "Engine/Render/FontCache.h"

#include <SDL.h>
#include <optional>

namespace Testing {

// A font cache over a software renderer drawing into a small surface: real fonts, no window.
class SoftwareFonts {
public:
    SoftwareFonts() {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        fonts_.emplace(renderer_);
    }
    ~SoftwareFonts() {
        fonts_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    SoftwareFonts(const SoftwareFonts&) = delete;
    SoftwareFonts& operator=(const SoftwareFonts&) = delete;

    Engine::FontCache* operator->() { return &*fonts_; }
    Engine::FontCache& operator*() { return *fonts_; }

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<Engine::FontCache> fonts_;
};

} // namespace Testing
