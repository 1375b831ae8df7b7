#pragma once
#include "Engine/Color.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Fonts by name (a font file's stem) and pixel size, and the rendered texts drawn recently.
// Fonts are found in the resources' "Fonts" folder, then among the system's fonts through
// fontconfig, then in Debian's font folders. A character the asked font lacks is drawn, glyph by
// glyph, with the first fall-back font that has it (WenQuanYi Zen Hei for Chinese, Japanese and
// Korean: its strokes are heavier than Micro Hei's and read beside a bold Latin face at small
// sizes; Micro Hei where Zen Hei is not installed; both emboldened beside a bold font), so no text shows
// missing-glyph boxes where a font can draw it.
class FontCache {
public:
    // Tried in order for characters the asked font lacks.
    static constexpr const char* FallbackFonts[] = {"wqy-zenhei", "wqy-microhei"};

    explicit FontCache(SDL_Renderer* renderer);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // A screen full of small print holds fewer characters; a longer text (a damaged resource) is
    // drawn up to here, then an ellipsis, so it costs one screen's worth of time and memory.
    static constexpr std::size_t MaxCodepoints = 2000;

    // The text drawn in white (tint it when drawing), wrapped to wrapWidth pixels (0: no wrap),
    // its lines aligned among themselves, with a dark outline when asked, cut to MaxCodepoints
    // (logged). Cached until the next EndFrame that did not use it.
    Line Render(const std::string& text, const std::string& font, int pixelSize, bool outline, int wrapWidth,
                TextAlignment alignment = TextAlignment::Center);

    // How a text is set in a box: its pixel size, the width it wraps at (0: its own lines only)
    // and the size it takes, outline included.
    struct Fitted {
        int pixelSize = 0, wrapWidth = 0;
        int width = 0, height = 0;
        bool fits = true; // false: even the smallest size, wrapped, overflows the box
    };
    // The text in a box of boxWidth x boxHeight pixels, at the largest size from pixelSize down to
    // minPixelSize that fits: on its own lines unless wrapping at the box's width lets it be
    // clearly larger (a one-line size under OneLinePercent of the wrapped one); wrapped lines are
    // evened out (the narrowest wrap that needs no more lines). Nothing fitting, it is wrapped at
    // minPixelSize and says it does not fit. Cached like Render.
    Fitted Fit(const std::string& text, const std::string& font, int pixelSize, int minPixelSize,
               bool outline, int boxWidth, int boxHeight);
    // Fit for a Text component in a box of width x height screen pixels, its reference pixels
    // scaled by scale: the one rule the drawing and the layout checks share.
    Fitted Fit(const Text& text, float width, float height, float scale);
    static constexpr int OneLinePercent = 85;
    // The outline's thickness at a pixel size.
    static int Border(int pixelSize) { return std::max(1, pixelSize / 14); }
    // The text's first MaxCodepoints characters and an ellipsis, or the text when not longer.
    static std::string Capped(const std::string& text);
    void EndFrame();

    // The face that draws codepoint for the font asked: the font itself when it has the glyph,
    // else the first fall-back that has it, else the font itself (its missing-glyph box).
    TTF_Font* FaceFor(uint32_t codepoint, const std::string& font, int pixelSize);
    // The text's characters, decoded from UTF-8 (an invalid byte reads as U+FFFD).
    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    struct Run {
        std::string text;
        TTF_Font* face = nullptr;
        size_t faceIndex = 0;
        int x = 0, width = 0;
    };
    struct Layout {
        std::vector<std::vector<Run>> lines;
        std::vector<int> lineWidths;
        int width = 0, lineHeight = 0, ascent = 0;
    };
    TTF_Font* Font(const std::string& name, int pixelSize, int outline, bool embolden = false);
    std::vector<TTF_Font*> Chain(const std::string& font, int pixelSize, int outline);
    Layout Lay(const std::string& text, const std::string& font, int pixelSize, int wrapWidth);
    SDL_Surface* Draw(const Layout& layout, const std::string& font, int pixelSize, int border,
                      TextAlignment alignment);
    std::filesystem::path Find(const std::string& name) const;
    // Whether the text has CJK characters while a fall-back font for them is still on its way
    // (FontSource): then it is drawn again each frame until the font is here.
    bool AwaitsFallback(const std::string& text);

    using TextKey = std::tuple<std::string, std::string, int, bool, int, TextAlignment>;
    using FitKey = std::tuple<std::string, std::string, int, int, bool, int, int>;
    struct Entry {
        Line line;
        bool used = true;
        bool provisional = false; // dropped at the frame's end: drawn before its font arrived
    };
    SDL_Renderer* renderer_;
    bool ready_ = false;
    std::map<std::tuple<std::string, int, int, bool>, TTF_Font*> fonts_;
    std::map<TextKey, Entry> texts_;
    std::map<FitKey, std::pair<Fitted, bool>> fits_; // the fit, and whether this frame used it
};

} // namespace Engine
