#include "Engine/Render/FontCache.h"

#include "Engine/Log.h"
#include "Engine/Resources/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <set>

namespace Engine {

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("text rendering is unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [_, e] : texts_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::filesystem::path FontCache::Find(const std::string& name) const {
    std::error_code ec;
    for (auto dir :
         {Resources::Root() / "Fonts", std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        auto file = dir / (name + ".ttf");
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

TTF_Font* FontCache::Font(const std::string& name, int pixelSize, int outline) {
    auto key = std::make_tuple(name, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    auto file = Find(name);
    if (file.empty() && name != "DejaVuSans-Bold") file = Find("DejaVuSans-Bold");
    if (!file.empty()) font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        static std::set<std::string> reported;
        if (reported.insert(name).second) Log::Error("font \"" + name + "\" could not be opened");
    } else if (outline) {
        TTF_SetFontOutline(font, outline);
    }
    fonts_[key] = font;
    return font;
}

FontCache::Line FontCache::Render(const std::string& text, const std::string& font, int pixelSize,
                                  bool outline, int wrapWidth) {
    if (!ready_ || text.empty() || pixelSize <= 0) return {};
    TextKey key{text, font, pixelSize, outline, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return it->second.line;
    }
    TTF_Font* face = Font(font, pixelSize, 0);
    if (!face) return {};
    auto render = [&](TTF_Font* f, SDL_Color c) {
        return wrapWidth > 0
                   ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, static_cast<Uint32>(wrapWidth))
                   : TTF_RenderUTF8_Blended(f, text.c_str(), c);
    };
    SDL_Surface* fill = render(face, SDL_Color{255, 255, 255, 255});
    if (!fill) return {};
    SDL_Surface* result = fill;
    int border = outline ? std::max(1, pixelSize / 14) : 0;
    if (border) {
        if (TTF_Font* edge = Font(font, pixelSize, border)) {
            if (SDL_Surface* back = render(edge, SDL_Color{40, 30, 30, 255})) {
                SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                SDL_Rect at{border, border, fill->w, fill->h};
                SDL_BlitSurface(fill, nullptr, back, &at);
                SDL_FreeSurface(fill);
                result = back;
            }
        }
    }
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, result);
    line.width = result->w;
    line.height = result->h;
    SDL_FreeSurface(result);
    if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    texts_[key] = {line, true};
    return line;
}

void FontCache::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace Engine
