#include "Engine/Render/FontCache.h"
#include "Tests/Support/SoftwareFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A software renderer and a font cache over it.
class FontFallbackTest : public ::testing::Test {
protected:
    Testing::SoftwareFonts fonts;
};
TEST_F(FontFallbackTest, EachCharacterComesFromTheFirstFontThatHasIt) {
    TTF_Font* latin = fonts->FaceFor('A', "DejaVuSans-Bold", 40);
    ASSERT_TRUE(latin);
    for (uint32_t cp : {U'é', U'Ж', U'Ω'})
        EXPECT_EQ(fonts->FaceFor(cp, "DejaVuSans-Bold", 40), latin) << cp;
    for (uint32_t cp : {U'设', U'レ', U'한'}) {
        TTF_Font* face = fonts->FaceFor(cp, "DejaVuSans-Bold", 40);
        EXPECT_NE(face, latin) << cp;
        EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp)) << cp;
    }
}

TEST_F(FontFallbackTest, MixedTextsWrapBetweenWordsAndBetweenCjkCharacters) {
    const auto oneLine = fonts->Render("设置", "DejaVuSans-Bold", 40, false, 0);
    ASSERT_TRUE(oneLine.texture);
    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    for (Case c :
         {Case{"选择要进化的种类", 0, 1}, Case{"选择要进化的种类", 140, 3},
          Case{"生物和图标造型：game-icons.net 贡献者，CC BY 3.0", 420, 3}, Case{"Level 3 设置", 0, 1}}) {
        const auto line = fonts->Render(c.text, "DejaVuSans-Bold", 40, true, c.wrap);
        ASSERT_TRUE(line.texture) << c.text;
        if (c.wrap) {
            EXPECT_LE(line.width, c.wrap + 2 * (40 / 14)) << c.text;
        }
        // Outlined lines are two borders taller; the line count is what matters.
        EXPECT_EQ((line.height + oneLine.height / 2) / oneLine.height, c.lines) << c.text;
    }
}

// A licence's name joined by no-break spaces stays whole: at a width that breaks it when its
// spaces are plain, all of "CC BY 3.0" goes to the second line instead.
TEST_F(FontFallbackTest, NoBreakSpacesKeepTheirWordsOnOneLine) {
    const auto first = fonts->Render("贡献者，", "DejaVuSans-Bold", 40, false, 0);
    const auto whole = fonts->Render("CC BY 3.0", "DejaVuSans-Bold", 40, false, 0);
    const auto head = fonts->Render("贡献者，CC BY", "DejaVuSans-Bold", 40, false, 0);
    const int wrap = head.width + 4;
    const auto spaced = fonts->Render("贡献者，CC BY 3.0", "DejaVuSans-Bold", 40, false, wrap);
    const auto joined = fonts->Render("贡献者，CC\u00a0BY\u00a03.0", "DejaVuSans-Bold", 40, false, wrap);
    ASSERT_TRUE(spaced.texture && joined.texture);
    EXPECT_NE(spaced.width, joined.width) << "plain spaces break inside the name";
    EXPECT_NEAR(joined.width, std::max(first.width, whole.width), 2) << "joined: the name is the second line";
    EXPECT_EQ(joined.height, spaced.height) << "two lines either way";
}

// A damaged resource's line far longer than any screen is drawn like its first screenful.
TEST_F(FontFallbackTest, AHugeTextIsDrawnCutToWhatAScreenCanShow) {
    std::string huge;
    while (huge.size() < 200000)
        huge += "Roar é ";
    EXPECT_EQ(Engine::FontCache::Decode(Engine::FontCache::Capped(huge)).size(),
              Engine::FontCache::MaxCodepoints + 1);
    EXPECT_EQ(Engine::FontCache::Capped("short é"), "short é");
    const auto cut = fonts->Render(Engine::FontCache::Capped(huge), "DejaVuSans-Bold", 40, true, 800);
    const auto drawn = fonts->Render(huge, "DejaVuSans-Bold", 40, true, 800);
    ASSERT_TRUE(drawn.texture);
    EXPECT_EQ(drawn.width, cut.width);
    EXPECT_EQ(drawn.height, cut.height);
}

TEST_F(FontFallbackTest, DecodesUtf8AndReplacesInvalidBytes) {
    EXPECT_EQ(Engine::FontCache::Decode("aé设😀"), (std::vector<uint32_t>{'a', 0xE9, 0x8BBE, 0x1F600}));
    EXPECT_EQ(Engine::FontCache::Decode("a\xFF"
                                        "b\xE8\xAE"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xFFFD, 0xFFFD}));
}

} // namespace
