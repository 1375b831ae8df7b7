/*
 * Keeps renderer textures made from pictures, whole in entries_ and resized in scaled_, and
 * uploads again when a picture's version changes. Both maps are keyed by the picture's raw
 * address, so a weak reference beside each copy tells whether that address still belongs to the
 * same picture. After an upload the picture is asked to release its decoded pixels. ReleaseUnused
 * drops copies whose picture is gone, and scaled ones not asked for since its previous call.
 */
#include "Engine/Render/TextureCache.h"

#include "Engine/Log.h"
#include "Engine/Render/Texture.h"

#include <SDL.h>

namespace Engine {

namespace {
// Reads the alpha bytes alone: i runs 3, 7, 11, the fourth byte of each RGBA pixel. An empty
// buffer counts as opaque.
bool AllOpaque(const uint8_t* rgba, size_t size) {
    for (size_t i = 3; i < size; i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
} // namespace

// SDL_DestroyRenderer frees its textures too, so the cache has to go before the renderer does.
TextureCache::~TextureCache() {
    for (auto& [_, s] : scaled_)
        if (s.copy.gpu) SDL_DestroyTexture(s.copy.gpu);
    for (auto& [_, e] : entries_)
        if (e.copy.gpu) SDL_DestroyTexture(e.copy.gpu);
}

TextureCache::Copy TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {};
    Entry& e = entries_[texture.get()];
    if (e.copy.gpu && e.version == texture->Version() && !e.source.expired() && e.source.lock() == texture)
        return e.copy;
    // A new picture can land at a freed one's address with another size, so the old GPU texture is
    // not refilled. When just the version differs, the size is the same and the texture is kept.
    if (e.copy.gpu && (e.source.expired() || e.source.lock() != texture)) {
        SDL_DestroyTexture(e.copy.gpu);
        e.copy.gpu = nullptr;
    }
    if (!e.copy.gpu) {
        e.copy.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->Width(), texture->Height());
        if (!e.copy.gpu) {
            Log::Error(std::string("picture could not be uploaded: ") + SDL_GetError(), texture->Path());
            entries_.erase(texture.get());
            return {};
        }
        SDL_SetTextureBlendMode(e.copy.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.copy.gpu, SDL_ScaleModeLinear);
    }
    const std::vector<uint8_t>& pixels = texture->Pixels();
    SDL_UpdateTexture(e.copy.gpu, nullptr, pixels.data(), texture->Width() * 4);
    e.copy.opaque = AllOpaque(pixels.data(), pixels.size());
    e.copy.serial = nextSerial_++;
    e.source = texture;
    e.version = texture->Version();
    // The renderer holds the pixels now.
    texture->ReleasePixels();
    return e.copy;
}

TextureCache::Copy TextureCache::GetScaled(const std::shared_ptr<Texture>& texture,
                                           const std::tuple<int, int, int, int>& rect, int width,
                                           int height) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0 || width <= 0 || height <= 0) return {};
    ScaledKey key{texture.get(), rect, width, height};
    Scaled& s = scaled_[key];
    s.used = true;
    if (s.copy.gpu && s.version == texture->Version() && s.source.lock() == texture) return s.copy;
    // Scaled from the picture's own pixels with SDL's linear filter, which is what SDL's
    // software renderer does for a scaled draw, so the copy shows the same pixels.
    const std::vector<uint8_t>& pixels = texture->Pixels();
    // The surface borrows the pixel buffer instead of copying it, so ReleasePixels waits until the
    // stretch is done and the surface freed.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()),
                                                            texture->Width(), texture->Height(), 32,
                                                            texture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    auto [x, y, w, h] = rect;
    SDL_Rect from{x, y, w, h};
    bool made = whole && scaled && SDL_SoftStretchLinear(whole, &from, scaled, nullptr) == 0;
    if (made) {
        // Width and height are part of the key, so a copy left from an older version has the right
        // size and is refilled.
        if (!s.copy.gpu)
            s.copy.gpu =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        made = s.copy.gpu && SDL_UpdateTexture(s.copy.gpu, nullptr, scaled->pixels, scaled->pitch) == 0;
    }
    if (made) {
        SDL_SetTextureBlendMode(s.copy.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s.copy.gpu, SDL_ScaleModeLinear); // reduced copies drawn as geometry
        // Rows are packed: 4 bytes a pixel, no padding at this format.
        s.copy.opaque = AllOpaque(static_cast<const uint8_t*>(scaled->pixels),
                                  static_cast<size_t>(scaled->pitch) * static_cast<size_t>(height));
        s.copy.serial = nextSerial_++;
        s.source = texture;
        s.version = texture->Version();
    } else {
        Log::Error(std::string("picture could not be scaled: ") + SDL_GetError(), texture->Path());
    }
    if (whole) SDL_FreeSurface(whole);
    if (scaled) SDL_FreeSurface(scaled);
    texture->ReleasePixels();
    if (made) return s.copy;
    // A failure drops the whole entry, an older copy included, so the next call starts afresh.
    if (s.copy.gpu) SDL_DestroyTexture(s.copy.gpu);
    scaled_.erase(key);
    return {};
}

void TextureCache::ReleaseUnused() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (!it->second.used || it->second.source.expired()) {
            if (it->second.copy.gpu) SDL_DestroyTexture(it->second.copy.gpu);
            it = scaled_.erase(it);
        } else {
            // A scaled copy survives this call with its mark cleared, and goes at the next unless
            // GetScaled sets it again in between.
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Whole copies stay however long they go undrawn: uploading one again could mean decoding
        // its file again.
        if (it->second.source.expired()) {
            if (it->second.copy.gpu) SDL_DestroyTexture(it->second.copy.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
