#include "Engine/Render/TextureCache.h"

#include "Engine/Log.h"
#include "Engine/Render/Texture.h"

#include <SDL.h>

namespace Engine {

TextureCache::~TextureCache() {
    for (auto& [_, e] : entries_)
        if (e.gpu) SDL_DestroyTexture(e.gpu);
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return nullptr;
    Entry& e = entries_[texture.get()];
    if (e.gpu && e.version == texture->Version() && !e.source.expired()) return e.gpu;
    if (e.gpu && (e.source.expired() || e.source.lock() != texture)) {
        SDL_DestroyTexture(e.gpu);
        e.gpu = nullptr;
    }
    if (!e.gpu) {
        e.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  texture->Width(), texture->Height());
        if (!e.gpu) {
            Log::Error(std::string("picture could not be uploaded: ") + SDL_GetError(), texture->Path());
            entries_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.gpu, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(e.gpu, nullptr, texture->Pixels().data(), texture->Width() * 4);
    e.source = texture;
    e.version = texture->Version();
    return e.gpu;
}

void TextureCache::ReleaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.gpu) SDL_DestroyTexture(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
