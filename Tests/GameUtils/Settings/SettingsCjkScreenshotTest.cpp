/*
 * Draws the settings window in Chinese into an offscreen surface, saves it as a picture, and
 * checks that no character in it comes out as a missing-glyph box. The picture itself is not
 * examined: each visited text is decoded into code points, the font cache chooses a face for each,
 * and the glyph is compared pixel by pixel with that face's picture of a character no font has. A
 * Latin font at the end proves that this comparison can tell a box from a real glyph.
 */
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Render/FontCache.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "Tests/GameUtils/ToolkitFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace {

// A glyph as the face draws it: its size and coverage, pixel by pixel.
std::vector<uint8_t> GlyphPixels(TTF_Font* face, uint32_t codepoint, int& w, int& h) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    std::vector<uint8_t> alpha;
    w = h = 0;
    // A glyph that cannot be rendered yields size 0 by 0 and no pixels.
    if (!s) return alpha;
    // Converts to a fixed layout of four bytes per pixel, red, green, blue, alpha, so that the
    // coverage is at byte offset 3 of each pixel. Rows are stepped by pitch, as they may be padded
    // beyond the width times four.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    w = rgba->w;
    h = rgba->h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha.push_back(static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
    SDL_FreeSurface(rgba);
    return alpha;
}

// Whether the face draws codepoint as its own missing-glyph box: the same picture as a
// character no font has.
bool DrawnAsMissing(TTF_Font* face, uint32_t codepoint) {
    int w1, h1, w2, h2;
    auto glyph = GlyphPixels(face, codepoint, w1, h1);
    auto missing = GlyphPixels(face, 0x10FFFD, w2, h2); // a private-use character
    // Sizes are compared along with the pixels, because a flat list of the same length could come
    // from another shape, say 2 by 6 and 3 by 4. If neither glyph can be rendered, both lists are
    // empty and the character counts as missing.
    return w1 == w2 && h1 == h2 && glyph == missing;
}

class SettingsCjkScreenshotTest : public ToolkitTest::ToolkitFixture {
protected:
    void TearDown() override {
        // The renderer draws into the surface, so it goes first. Either may still be null when the
        // test stopped early.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        Engine::Screen::SetSize(540, 1170);
        ToolkitFixture::TearDown();
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SettingsCjkScreenshotTest, TheSettingsWindowInChineseShowsNoMissingGlyphBox) {
    target = SDL_CreateRGBSurfaceWithFormat(0, 540, 1170, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    Engine::Screen::SetSize(540, 1170);
    Start();
    auto& draw =
        harness->world.AddSystem(Engine::Phase::Draw, std::make_unique<Engine::DrawSystem>(renderer));
    // The manager exists only once the tool kit has started, so the language is chosen after Start
    // and before the window is shown.
    Root().i18nManager->SetLanguage("ZH");
    auto& window = *Root().settingManager->settingsWindow;
    window.Show();
    harness->Frames(2);
    EXPECT_GT(draw.LastFrame().texts, 8);
    const auto png = folder / "settings-zh.png";
    EXPECT_EQ(IMG_SavePNG(target, png.string().c_str()), 0);

    Engine::FontCache fonts(renderer);
    std::vector<Engine::Text*> texts;
    window.GetNode()->VisitSubtree(false, [&](Engine::Node& n) {
        if (auto* t = n.GetComponent<Engine::Text>()) texts.push_back(t);
        return true;
    });
    int checked = 0, chinese = 0;
    for (Engine::Text* text : texts) {
        for (uint32_t cp : Engine::FontCache::Decode(text->text)) {
            // A space has no picture to compare.
            if (cp == ' ') continue;
            TTF_Font* face = fonts.FaceFor(cp, text->font, 40);
            ASSERT_TRUE(face);
            EXPECT_FALSE(DrawnAsMissing(face, cp))
                << "U+" << std::hex << cp << " in \"" << text->text << "\"";
            ++checked;
            // The range is the main block of CJK ideographs. Adding the comparison counts one for
            // each character inside it.
            chinese += cp >= 0x4E00 && cp <= 0x9FFF;
        }
    }
    EXPECT_GT(chinese, 10) << "the window shows Chinese";
    // At least one checked character must lie outside that range, so the faces chosen for other
    // text are covered too.
    EXPECT_GT(checked, chinese);

    // The comparison does catch a box: the Latin font alone has none of these characters.
    TTF_Font* latin = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40);
    ASSERT_TRUE(latin);
    // Both directions are needed: a comparison that never matched would pass the loop above
    // unnoticed, and one that always matched would fail on the plain S.
    EXPECT_TRUE(DrawnAsMissing(latin, U'设'));
    EXPECT_FALSE(DrawnAsMissing(latin, U'S'));
    TTF_CloseFont(latin);
}

} // namespace
