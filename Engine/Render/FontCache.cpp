/*
 * Turns strings into textures and finds the text size that fills a box, keeping both results for
 * as long as frames go on asking for them. Render cuts the text to a limit, lets Lay split it into
 * lines and runs of one font each, has Draw paint these on a surface and uploads that as a
 * texture. Fit calls Lay with trial sizes and wraps, and adds borders as Draw does, so its answer
 * matches what Render will make. Runs name their font by its place in the list from Chain, which
 * ties measuring, filling and outlining together. EndFrame belongs after the last use in a frame,
 * since it drops whatever was not asked for since its previous call.
 */
#include "Engine/Render/FontCache.h"

#include "Engine/Log.h"
#include "Engine/Render/FontSource.h"
#include "Engine/Render/SystemFonts.h"
#include "Engine/Resources/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace Engine {

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // An SDL_ttf that is already running is used as it is. On failure ready_ stays false: Render
    // then gives an empty line and Fit a zero size that counts as fitting.
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("text rendering is unavailable: ") + TTF_GetError());
}

// Must run while the renderer and SDL_ttf are still up, because both textures and fonts are handed
// back to them here. fonts_ can hold null for a font that failed to open.
FontCache::~FontCache() {
    for (auto& [_, e] : texts_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// Looks on disk at each call and remembers nothing, so a font file that appears while the program
// runs is found the next time. The program's own Fonts folder wins over the system's fonts, and an
// empty path means not found.
std::filesystem::path FontCache::Find(const std::string& name) const {
    std::error_code ec;
    auto inFolder = [&](const std::filesystem::path& dir) -> std::filesystem::path {
        for (const char* extension : {".ttf", ".ttc"}) {
            auto file = dir / (name + extension);
            // With the error code overload a missing or unreadable folder counts as no file
            // instead of throwing.
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
        return {};
    };
    if (auto file = inFolder(Resources::Root() / "Fonts"); !file.empty()) return file;
    if (auto file = FindSystemFont(name); !file.empty()) return file;
    // Debian's folders, for a system whose fontconfig is missing or not set up.
    for (auto dir : {std::filesystem::path("/usr/share/fonts/truetype/dejavu"),
                     std::filesystem::path("/usr/share/fonts/truetype/wqy")})
        if (auto file = inFolder(dir); !file.empty()) return file;
    return {};
}

// Outline and style are set on the font handle itself, so each combination of name, size, outline
// and weight needs a handle of its own. The cache owns them until it is destroyed; callers must
// not close them.
TTF_Font* FontCache::Font(const std::string& name, int pixelSize, int outline, bool embolden) {
    auto key = std::make_tuple(name, pixelSize, outline, embolden);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    auto file = Find(name);
    if (file.empty() && name != "DejaVuSans-Bold") file = Find("DejaVuSans-Bold");
    if (!file.empty()) font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        // Shared by all sizes and outlines, so a missing font is logged once per name and not at
        // each new size.
        static std::set<std::string> reported;
        if (reported.insert(name).second) Log::Error("font \"" + name + "\" could not be opened");
    } else {
        if (outline) TTF_SetFontOutline(font, outline);
        if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // Null is stored too, so a font that failed is not opened again for the same key.
    fonts_[key] = font;
    return font;
}

// The first entry is the requested font and may be null; the others are the fall-backs whose files
// exist now. Missing ones are left out before Font is called, so no failure is cached for them and
// they can join later. While the same files are present the order is the same for each size and
// outline, which lets an index from one chain be used in another.
std::vector<TTF_Font*> FontCache::Chain(const std::string& font, int pixelSize, int outline) {
    std::vector<TTF_Font*> chain{Font(font, pixelSize, outline)};
    // The fall-backs have no bold face: beside a bold font they are emboldened to match its weight.
    const bool bold = font.find("Bold") != std::string::npos;
    for (const char* fallback : FallbackFonts)
        if (fallback != font && !Find(fallback).empty())
            chain.push_back(Font(fallback, pixelSize, outline, bold));
    return chain;
}

// Turns UTF-8 into code points, with U+FFFD for each byte that starts no complete sequence.
// Example: E4 BD A0 gives 4, then 0x13D, then 0x4F60, as each following byte adds its low six
// bits.
std::vector<uint32_t> FontCache::Decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The number of bytes that follow, read from the leading bits; -1 marks a byte that cannot
        // start a character.
        int extra = byte < 0x80         ? 0
                    : (byte >> 5) == 6  ? 1
                    : (byte >> 4) == 14 ? 2
                    : (byte >> 3) == 30 ? 3
                                        : -1;
        uint32_t cp = extra == 0   ? byte
                      : extra == 1 ? (byte & 0x1F)
                      : extra == 2 ? (byte & 0x0F)
                                   : (byte & 0x07);
        // A sequence cut off by the end of the string is refused here, before the loop would read
        // past it.
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next >> 6) == 2;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a good character right behind it
        // survives: E4 41 gives U+FFFD and then A.
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

namespace {

// The reverse of Decode: 0x4F60 is written as E4 BD A0.
void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Characters of the scripts written without spaces: a line may break before or after any of them.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Punctuation that stays with the character after it (openers) or before it (closers).
bool Opens(uint32_t cp) {
    // The ASCII brackets matter only beside a character that breaks anywhere; between ordinary
    // letters Lay joins them anyway.
    return cp == 0xFF08 || cp == 0x300C || cp == 0x300E || cp == 0x3010 || cp == '(';
}
bool Closes(uint32_t cp) {
    return cp == 0xFF09 || cp == 0x300D || cp == 0x300F || cp == 0x3011 || cp == 0x3001 || cp == 0x3002 ||
           cp == 0xFF0C || cp == 0xFF01 || cp == 0xFF1F || cp == 0xFF1A || cp == ')' || cp == '!' ||
           cp == '?';
}

// Gives 0 for a null face, so a chain whose first font failed can still be measured.
int Width(TTF_Font* face, const std::string& text) {
    int w = 0, h = 0;
    if (face && !text.empty()) TTF_SizeUTF8(face, text.c_str(), &w, &h);
    return w;
}

// A character with the index in the chain of the font that draws it.
struct Glyph {
    uint32_t cp;
    size_t face;
};

} // namespace

// Picks by the same rule as Lay: the first font in the chain that has the character. If none has
// it the requested font is returned, which may be null.
TTF_Font* FontCache::FaceFor(uint32_t codepoint, const std::string& font, int pixelSize) {
    std::vector<TTF_Font*> chain = Chain(font, pixelSize, 0);
    for (TTF_Font* face : chain)
        if (face && TTF_GlyphIsProvided32(face, codepoint)) return face;
    return chain.front();
}

// Splits the text into tokens, fills lines with them greedily, then joins neighbours of the same
// font into runs. It measures with the fonts without outline; the border is added by the callers.
// A wrapWidth of 0 or less breaks only at line breaks.
FontCache::Layout FontCache::Lay(const std::string& text, const std::string& font, int pixelSize,
                                 int wrapWidth) {
    std::vector<TTF_Font*> chain = Chain(font, pixelSize, 0);
    auto faceOf = [&](uint32_t cp, size_t previous) -> size_t {
        if (cp == ' ') return previous; // spaces keep the run they are in
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i] && TTF_GlyphIsProvided32(chain[i], cp)) return i;
        return 0;
    };
    // Tokens: words, single characters of scripts without spaces, spaces and line breaks.
    std::vector<std::vector<Glyph>> tokens;
    size_t face = 0;
    for (uint32_t cp : Decode(text)) {
        face = faceOf(cp, face);
        // Treating the start as if a space came before makes the first character open a token, so
        // tokens.back() is not reached below while the list is empty.
        const uint32_t before = tokens.empty() ? ' ' : tokens.back().back().cp;
        const bool spaceOrBreak = cp == ' ' || cp == '\n' || before == ' ' || before == '\n';
        const bool breaks = BreaksAnywhere(cp) || BreaksAnywhere(before);
        // Example: 日(本) becomes the tokens 日 and (本). The bracket starts a new token after 日, 本
        // joins it because an opener stands before, and the closer joins what it closes.
        const bool joins = !spaceOrBreak && (!breaks || Opens(before) || Closes(cp));
        if (joins)
            tokens.back().push_back({cp, face});
        else
            tokens.push_back({{cp, face}});
    }
    auto measure = [&](const std::vector<Glyph>& glyphs) {
        int w = 0;
        for (size_t i = 0; i < glyphs.size();) {
            std::string run;
            size_t f = glyphs[i].face;
            for (; i < glyphs.size() && glyphs[i].face == f; ++i)
                Append(run, glyphs[i].cp);
            w += Width(chain[f], run);
        }
        return w;
    };
    // Starts with one empty line, so lines.back() is valid throughout and an empty line between
    // two breaks still takes its height.
    std::vector<std::vector<Glyph>> lines(1);
    int lineWidth = 0;
    for (auto& token : tokens) {
        if (token.front().cp == '\n') {
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        int w = measure(token);
        // Spaces at the start of a line are dropped, also after a line break in the text.
        if (token.front().cp == ' ' && lines.back().empty()) continue;
        // Example: with a wrap of 100, a word of 60, a space of 10 and a word of 50 reach 120, so
        // the space is removed and the second word starts a new line at 50. A space never causes
        // the wrap itself. A token wider than the wrap stays whole on its own line, so the layout
        // can be wider than wrapWidth.
        if (wrapWidth > 0 && lineWidth + w > wrapWidth && !lines.back().empty() && token.front().cp != ' ') {
            while (!lines.back().empty() && lines.back().back().cp == ' ')
                lines.back().pop_back();
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().insert(lines.back().end(), token.begin(), token.end());
        lineWidth += w;
    }
    Layout layout;
    // Taken over the whole chain and not just the fonts in use, so line height does not depend on
    // which characters the text has.
    for (TTF_Font* f : chain) {
        if (!f) continue;
        layout.lineHeight = std::max(layout.lineHeight, TTF_FontHeight(f));
        layout.ascent = std::max(layout.ascent, TTF_FontAscent(f));
    }
    for (auto& glyphs : lines) {
        std::vector<Run> runs;
        int x = 0;
        for (size_t i = 0; i < glyphs.size();) {
            Run run;
            run.faceIndex = glyphs[i].face;
            run.face = chain[run.faceIndex];
            for (; i < glyphs.size() && glyphs[i].face == run.faceIndex; ++i)
                Append(run.text, glyphs[i].cp);
            run.x = x;
            // Measured again for the whole run, since the token widths added up above were taken
            // piece by piece.
            run.width = Width(run.face, run.text);
            x += run.width;
            runs.push_back(std::move(run));
        }
        layout.width = std::max(layout.width, x);
        layout.lineWidths.push_back(x);
        layout.lines.push_back(std::move(runs));
    }
    return layout;
}

// Paints one pass: white letters when border is 0, otherwise the dark, thickened letters that lie
// behind them. The caller frees the surface; null means nothing to draw or no surface.
SDL_Surface* FontCache::Draw(const Layout& layout, const std::string& font, int pixelSize, int border,
                             TextAlignment alignment) {
    const int w = layout.width + 2 * border;
    const int h = static_cast<int>(layout.lines.size()) * layout.lineHeight + 2 * border;
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    std::vector<TTF_Font*> faces = Chain(font, pixelSize, border);
    std::vector<TTF_Font*> plain = Chain(font, pixelSize, 0);
    const SDL_Color color = border ? SDL_Color{40, 30, 30, 255} : SDL_Color{255, 255, 255, 255};
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        // Lines are aligned within the widest line, not within the box: beside a line of 100, one
        // of 60 is indented by 20 when centred and by 40 at the right.
        const int spare = layout.width - layout.lineWidths[l];
        const int indent = alignment == TextAlignment::Center  ? spare / 2
                           : alignment == TextAlignment::Right ? spare
                                                               : 0;
        for (const Run& run : layout.lines[l]) {
            TTF_Font* face = run.faceIndex < faces.size() ? faces[run.faceIndex] : nullptr;
            if (!face || run.text.empty()) continue;
            SDL_Surface* part = TTF_RenderUTF8_Blended(face, run.text.c_str(), color);
            if (!part) continue;
            // Runs of different fonts share the line's baseline.
            int y = static_cast<int>(l) * layout.lineHeight + layout.ascent -
                    TTF_FontAscent(plain[run.faceIndex]);
            // The border is not added here: outlined glyphs come out larger by it on each side,
            // and Render shifts the white letters by the same amount to lie in their middle.
            SDL_Rect at{indent + run.x, y, part->w, part->h};
            // Outlined runs reach over their neighbours, so they are blended, or the clear margin
            // of one would erase the edge of the other. White runs are copied, as blending onto
            // transparent black would darken their soft edges.
            SDL_SetSurfaceBlendMode(part, border ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_BlitSurface(part, nullptr, out, &at);
            SDL_FreeSurface(part);
        }
    }
    return out;
}

std::string FontCache::Capped(const std::string& text) {
    std::size_t codepoints = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are not counted, so the cut falls just before a character's first
        // byte and never inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++codepoints > MaxCodepoints) return text.substr(0, i) + "\u2026";
    }
    return text;
}

// The texture belongs to the cache and is valid until EndFrame drops it, so callers ask again each
// frame. The early empty returns store nothing and are tried again at the next call.
FontCache::Line FontCache::Render(const std::string& fullText, const std::string& font, int pixelSize,
                                  bool outline, int wrapWidth, TextAlignment alignment) {
    if (!ready_ || fullText.empty() || pixelSize <= 0) return {};
    TextKey key{fullText, font, pixelSize, outline, wrapWidth, alignment};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return it->second.line;
    }
    const std::string text = Capped(fullText);
    if (text.size() != fullText.size())
        Log::Warning("a text of " + std::to_string(fullText.size()) + " bytes is cut to its first " +
                         std::to_string(MaxCodepoints) + " characters",
                     "FontCache");
    if (!Font(font, pixelSize, 0)) return {};
    // Asked before Lay picks its fonts: should a font arrive in between, the text is merely drawn
    // once more, and no texture with missing glyphs is kept.
    const bool provisional = AwaitsFallback(text);
    const int border = outline ? Border(pixelSize) : 0;
    Layout layout = Lay(text, font, pixelSize, wrapWidth);
    SDL_Surface* result = Draw(layout, font, pixelSize, 0, alignment);
    if (!result) return {};
    if (border) {
        // If the outline cannot be drawn, the plain letters are used without it.
        if (SDL_Surface* back = Draw(layout, font, pixelSize, border, alignment)) {
            SDL_SetSurfaceBlendMode(result, SDL_BLENDMODE_BLEND);
            SDL_Rect at{border, border, result->w, result->h};
            SDL_BlitSurface(result, nullptr, back, &at);
            SDL_FreeSurface(result);
            result = back;
        }
    }
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, result);
    line.width = result->w;
    line.height = result->h;
    SDL_FreeSurface(result);
    if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    texts_[key] = {line, true, provisional};
    return line;
}

// Tries the wanted size on one line first, then the largest sizes that fit on one line and
// wrapped. If neither exists, it wraps at the smallest size and reports that the text does not
// fit.
FontCache::Fitted FontCache::Fit(const std::string& fullText, const std::string& font, int pixelSize,
                                 int minPixelSize, bool outline, int boxWidth, int boxHeight) {
    if (!ready_ || fullText.empty() || pixelSize <= 0) return {pixelSize, 0, 0, 0, true};
    // pixelSize is at least 1 after the return above, so the bounds of the clamp are in order.
    minPixelSize = std::clamp(minPixelSize, 1, pixelSize);
    FitKey key{fullText, font, pixelSize, minPixelSize, outline, boxWidth, boxHeight};
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.second = true;
        return it->second.first;
    }
    const std::string text = Capped(fullText);
    auto set = [&](int px, int wrapWidth) {
        const int border = outline ? Border(px) : 0;
        Fitted f;
        f.pixelSize = px;
        f.wrapWidth = wrapWidth;
        const Layout layout = Lay(text, font, px, wrapWidth);
        f.width = layout.width + 2 * border;
        f.height = static_cast<int>(layout.lines.size()) * layout.lineHeight + 2 * border;
        f.fits = f.width <= boxWidth && f.height <= boxHeight;
        return f;
    };
    // At least 1, because 0 would tell Lay not to wrap at all.
    auto boxWrap = [&](int px) { return std::max(1, boxWidth - 2 * (outline ? Border(px) : 0)); };
    // The largest size in [minPixelSize, pixelSize] that fits, if any (a text's size grows with
    // its pixel size, so halving the range finds it).
    auto largest = [&](bool wrapped) -> std::optional<Fitted> {
        Fitted best = set(minPixelSize, wrapped ? boxWrap(minPixelSize) : 0);
        if (!best.fits) return std::nullopt;
        int lo = minPixelSize, hi = pixelSize;
        while (lo < hi) {
            // Rounded up, or lo = 12 and hi = 13 would give 12 for ever. Example: in 10 to 20 with
            // 13 the largest that fits, it tries 15, 12, 13 and 14 and ends at 13.
            const int mid = (lo + hi + 1) / 2;
            Fitted f = set(mid, wrapped ? boxWrap(mid) : 0);
            if (f.fits) {
                lo = mid;
                best = f;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    };
    Fitted result = set(pixelSize, 0);
    if (!result.fits) {
        const std::optional<Fitted> oneLine = largest(false), wrapped = largest(true);
        // One line unless wrapping keeps the text clearly larger.
        if (oneLine && (!wrapped || oneLine->pixelSize * 100 >= wrapped->pixelSize * OneLinePercent))
            result = *oneLine;
        else if (wrapped)
            result = *wrapped;
        else
            result = set(minPixelSize, boxWrap(minPixelSize));
        if (result.wrapWidth > 0) {
            // The narrowest wrap that keeps as many lines: lines of even length, no word alone
            // at the end.
            const int height = result.height;
            // hi is always a wrap known to keep the height, so the search ends on a valid one. At
            // a fixed pixel size, height changes only with the number of lines.
            int lo = 1, hi = result.wrapWidth;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (set(result.pixelSize, mid).height <= height)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            // Narrowing must not turn an overflowing text into a fitting one, so the earlier
            // verdict is kept as a condition.
            const bool fits = result.fits;
            result = set(result.pixelSize, hi);
            result.fits = fits && result.fits;
        }
    }
    if (!AwaitsFallback(text)) fits_[key] = {result, true}; // measured again once the font is here
    return result;
}

// Sizes are rounded and held at 6 pixels or more, while the box is cut down to whole pixels. A
// font size of 5 at scale 1 gives 6 for both limits and so cannot shrink.
FontCache::Fitted FontCache::Fit(const Text& text, float width, float height, float scale) {
    const int pixelSize = std::max(6, static_cast<int>(std::lround(text.fontSize * scale)));
    const int minPixelSize =
        std::max(6, static_cast<int>(std::lround(text.fontSize * Text::MinFitScale * scale)));
    return Fit(text.text, text.font, pixelSize, minPixelSize, text.outline, static_cast<int>(width),
               static_cast<int>(height));
}

// True while the text has characters from the ranges of BreaksAnywhere and a fall-back font for
// them is still being fetched. The two lists of ranges need to stay the same.
bool FontCache::AwaitsFallback(const std::string& text) {
    bool cjk = false;
    for (uint32_t cp : Decode(text))
        cjk = cjk || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
              (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
    if (!cjk) return false;
    // The call stands before the || below so that each missing fall-back is asked about, even
    // after one has said yes.
    bool fetching = false;
    for (const char* fallback : FallbackFonts)
        if (Find(fallback).empty()) fetching = FontSource::Fetching(fallback) || fetching;
    return fetching;
}

// Keeps entries used since the last call and clears their marks, so a second call with no drawing
// in between would empty both caches. Provisional textures go even when used, to be drawn again
// with the fonts present by then. Opened fonts stay.
void FontCache::EndFrame() {
    for (auto it = fits_.begin(); it != fits_.end();)
        it = std::exchange(it->second.second, false) ? std::next(it) : fits_.erase(it);
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used || it->second.provisional) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace Engine
