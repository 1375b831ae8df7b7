/*
 * Copies textures and recolours them as buffers of four bytes per pixel, in red, green, blue,
 * alpha order. Duplicate simply assigns the pixel vector, while DuplicateReadable draws the pixels
 * from a source texture to a target texture with an SDL software renderer and reads them back.
 * Failures in that second path go through Failed, which logs the step and yields the null result.
 * ReplaceColor works in place.
 */
#include "GameUtils/Scripts/Utils/VlTexture2DExtensions.h"

#include "Engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
std::uint8_t ToByte(float channel) {
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5, stored as 128.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <auto Destroy> struct SdlDeleter {
    template <class T> void operator()(T* object) const { Destroy(object); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;

// The SDL error text is fetched here, before the caller's return releases its SDL objects.
std::shared_ptr<Engine::Texture> Failed(const char* step) {
    Engine::Log::Error(std::string("Cannot duplicate texture (") + step + "): " + SDL_GetError(),
                       "VlTexture2DExtensions");
    return nullptr;
}
} // namespace

std::shared_ptr<Engine::Texture> VlTexture2DExtensions::Duplicate(const Engine::Texture& that) {
    auto copy = std::make_shared<Engine::Texture>(that.Width(), that.Height());
    copy->MutablePixels() = that.Pixels();
    return copy;
}

std::shared_ptr<Engine::Texture> VlTexture2DExtensions::DuplicateReadable(const Engine::Texture& that) {
    const int width = that.Width(), height = that.Height();
    auto copy = std::make_shared<Engine::Texture>(width, height);
    // There is nothing to draw for an empty texture, and SDL refuses to create one of zero size.
    if (width == 0 || height == 0) return copy;

    // A software renderer needs no window or GPU; its own surface is only a placeholder.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Failed("surface");
    // Declaration order matters: locals are destroyed in reverse, so the textures go before their
    // renderer and the renderer before the surface it draws on.
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Failed("renderer");
    const TexturePtr source(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    const TexturePtr target(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!source || !target) return Failed("texture");
    // The last argument is the length of a row in bytes, so a width of 64 gives 256.
    if (SDL_UpdateTexture(source.get(), nullptr, that.Pixels().data(), width * 4) != 0)
        return Failed("upload");
    // Copy the pixels as they are, alpha included, rather than blending them over the target.
    SDL_SetTextureBlendMode(source.get(), SDL_BLENDMODE_NONE);

    SDL_Texture* previous = SDL_GetRenderTarget(renderer.get());
    if (SDL_SetRenderTarget(renderer.get(), target.get()) != 0) return Failed("render target");
    // The read-back takes its pixels from the current render target, so it must run before the
    // previous target is restored; it is skipped when the draw fails.
    const bool drawn = SDL_RenderCopy(renderer.get(), source.get(), nullptr, nullptr) == 0 &&
                       SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                            copy->MutablePixels().data(), width * 4) == 0;
    // The target is switched back before the result is checked, so this happens on failure too.
    SDL_SetRenderTarget(renderer.get(), previous);
    if (!drawn) return Failed("read back");
    return copy;
}

void VlTexture2DExtensions::ReplaceColor(Engine::Texture& that, const Engine::Color& color,
                                         const Engine::Color& colorReplace) {
    const std::array<float, 4> target{color.r, color.g, color.b, color.a};
    const std::array<std::uint8_t, 4> replacement{ToByte(colorReplace.r), ToByte(colorReplace.g),
                                                  ToByte(colorReplace.b), ToByte(colorReplace.a)};
    std::vector<std::uint8_t>& pixels = that.MutablePixels();
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        float distance = 0.0f;
        for (std::size_t c = 0; c < 4; ++c) {
            const float difference = pixels[i + c] / 255.0f - target[c];
            distance += difference * difference;
        }
        // The squared distance covers alpha as well. One byte step in one channel is (1/255)²,
        // about 1.5e-5, far above the limit, so the tolerance absorbs only float rounding and
        // neighbouring shades are not replaced.
        if (distance < 1e-10f)
            std::copy(replacement.begin(), replacement.end(),
                      pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
