/*
 * Checks how text is fitted to a box and how wrapped lines are laid out, with real fonts on a
 * software renderer. Fit takes a largest and a smallest pixel size and returns the size, wrap
 * width and measured extent it settled on; Render is then given that size and wrap width and must
 * produce the same extent. The last test reads drawn pixels back to see where a short second line
 * lies.
 */
#include "Engine/Render/FontCache.h"
#include "Tests/Support/SoftwareFonts.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class TextFitTest : public ::testing::Test {
protected:
    // The same size as largest and smallest rules out shrinking, and the 10000 box leaves no need
    // to wrap, so this is one outlined line's height.
    int LineHeight(int pixelSize) {
        return fonts->Fit("Mg", "DejaVuSans-Bold", pixelSize, pixelSize, true, 10000, 10000).height;
    }
    Testing::SoftwareFonts fonts;
};

TEST_F(TextFitTest, ATextShrinksOnItsLineThenWrapsAtTheSmallestSizeThatFits) {
    struct Case {
        const char* what;
        const char* text;
        int boxWidth, boxHeightInLines;
        bool shrinks, wraps, fits;
    };
    const Case cases[] = {
        {"fits as it is", "Team", 400, 1, false, false, true},
        {"a little too long: smaller, one line", "Выберите легендарного", 500, 1, true, false, true},
        {"far too long for one line: wrapped",
         "Wähle einen Platz, dann einen Dinosaurier, den du getroffen hast", 420, 5, false, true, true},
        {"too long and too few lines: smaller and wrapped",
         "Wähle einen Platz, dann einen Dinosaurier, den du getroffen hast", 420, 2, true, true, true},
        {"Chinese breaks between characters", "选择一个位置，然后选择一只你遇到过的恐龙", 300, 2, true, true,
         true},
        {"one word wider than the box at the smallest size", "Dinosaurierkollektionsbildschirm", 150, 2, true,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Measured in lines of the full size 40, so the table does not depend on the font's exact
        // height.
        const int boxHeight = c.boxHeightInLines * LineHeight(40);
        const auto fit = fonts->Fit(c.text, "DejaVuSans-Bold", 40, 24, true, c.boxWidth, boxHeight);
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_EQ(fit.pixelSize < 40, c.shrinks) << fit.pixelSize;
        EXPECT_GE(fit.pixelSize, 24);
        EXPECT_EQ(fit.wrapWidth > 0, c.wraps);
        // The overlong word cannot meet the box limits, but it must still respect the smallest
        // size and be drawn as measured.
        if (c.fits) {
            EXPECT_LE(fit.width, c.boxWidth);
            EXPECT_LE(fit.height, boxHeight);
        }
        // What is drawn is what was measured.
        const auto line = fonts->Render(c.text, "DejaVuSans-Bold", fit.pixelSize, true, fit.wrapWidth);
        EXPECT_EQ(line.width, fit.width);
        EXPECT_EQ(line.height, fit.height);
    }
}

// A one-size-larger text would no longer fit: the fit takes the largest size, not just any.
TEST_F(TextFitTest, TheFitIsTheLargestSizeThatFits) {
    const char* text = "Выберите легендарного";
    const auto fit = fonts->Fit(text, "DejaVuSans-Bold", 60, 20, false, 420, 200);
    ASSERT_TRUE(fit.fits);
    ASSERT_LT(fit.pixelSize, 60);
    // Pinning both sizes one above the result shows that the next size up is too wide for the box.
    EXPECT_GT(
        fonts->Fit(text, "DejaVuSans-Bold", fit.pixelSize + 1, fit.pixelSize + 1, false, 420, 200).width,
        420);
}

// Wrapped lines share the box's centre: a short last line sits in the middle, not at the left.
TEST_F(TextFitTest, WrappedLinesAreCentredAmongThemselves) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 600, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    {
        // The inner scope destroys the cache before the renderer that its textures belong to.
        Engine::FontCache cache(r);
        const auto line =
            cache.Render("Wwwwwwwwwwww ii", "DejaVuSans-Bold", 40, false, 400, Engine::TextAlignment::Center);
        ASSERT_TRUE(line.texture);
        const SDL_Rect at{0, 0, line.width, line.height};
        SDL_RenderCopy(r, line.texture, nullptr, &at);
        SDL_RenderPresent(r);
        // The second line's ink: its left and right margins match within a few pixels.
        const int y = line.height * 3 / 4;
        int first = -1, last = -1;
        for (int x = 0; x < line.width; ++x) {
            const auto* px = static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch + x * 4;
            // In RGBA32 the fourth byte is alpha. The canvas starts fully clear, so a value above
            // 128 means ink and not a faint edge.
            if (px[3] > 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        ASSERT_GE(first, 0);
        // For a width of 400, ink from 180 to 219 leaves 180 pixels on the left and 399 - 219 =
        // 180 on the right.
        EXPECT_NEAR(first, line.width - 1 - last, 6) << "the short line is not centred";
        // A line filling the whole width would also have equal margins, so the left one must be
        // wide as well.
        EXPECT_GT(first, line.width / 4);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
}

} // namespace
