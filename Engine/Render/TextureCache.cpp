#include "Engine/Render/TextureCache.h"

#include "Engine/Log.h"
#include "Engine/Render/Texture.h"

#include <SDL.h>

namespace Engine {

namespace {
bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
} // namespace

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
    e.copy.opaque = AllOpaque(pixels);
    e.copy.serial = nextSerial_++;
    e.source = texture;
    e.version = texture->Version();
    return e.copy;
}

TextureCache::Copy TextureCache::GetScaled(const std::shared_ptr<Texture>& texture,
                                           const std::tuple<int, int, int, int>& rect, int width,
                                           int height) {
    Copy source = Get(texture);
    if (!source || width <= 0 || height <= 0) return {};
    Scaled& s = scaled_[{texture.get(), rect, width, height}];
    s.used = true;
    if (s.copy.gpu && s.sourceSerial == source.serial) return s.copy;
    if (!s.copy.gpu) {
        s.copy.gpu =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!s.copy.gpu) {
            scaled_.erase({texture.get(), rect, width, height});
            return {};
        }
        SDL_SetTextureBlendMode(s.copy.gpu, SDL_BLENDMODE_BLEND);
    }
    // Scaled by the renderer itself, with the same filter a scaled draw would use.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, s.copy.gpu);
    SDL_SetTextureBlendMode(source.gpu, SDL_BLENDMODE_NONE);
    auto [x, y, w, h] = rect;
    SDL_Rect from{x, y, w, h};
    SDL_RenderCopy(renderer_, source.gpu, &from, nullptr);
    SDL_SetTextureBlendMode(source.gpu, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    s.copy.opaque = source.opaque;
    s.copy.serial = nextSerial_++;
    s.sourceSerial = source.serial;
    return s.copy;
}

void TextureCache::ReleaseUnused() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        auto source = entries_.find(std::get<0>(it->first));
        bool gone = source == entries_.end() || source->second.source.expired();
        if (!it->second.used || gone) {
            if (it->second.copy.gpu) SDL_DestroyTexture(it->second.copy.gpu);
            it = scaled_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.copy.gpu) SDL_DestroyTexture(it->second.copy.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
