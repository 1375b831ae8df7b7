#pragma once
#include "Engine/Color.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Fonts by name and pixel size, and the rendered texts drawn recently. Fonts are found in the
// resources' "Fonts" folder, then among the system's DejaVu fonts.
class FontCache {
public:
    explicit FontCache(SDL_Renderer* renderer);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // The text drawn in white (tint it when drawing), wrapped to wrapWidth pixels (0: no wrap),
    // with a dark outline when asked. Cached until the next EndFrame that did not use it.
    Line Render(const std::string& text, const std::string& font, int pixelSize, bool outline, int wrapWidth);
    void EndFrame();

private:
    TTF_Font* Font(const std::string& name, int pixelSize, int outline);
    std::filesystem::path Find(const std::string& name) const;

    using TextKey = std::tuple<std::string, std::string, int, bool, int>;
    struct Entry {
        Line line;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    bool ready_ = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<TextKey, Entry> texts_;
};

} // namespace Engine
