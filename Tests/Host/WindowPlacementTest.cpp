/*
 * Checks how the game window's placement is chosen, judged and remembered. The default is worked
 * out from a display's usable area alone, and a stored placement is then either kept whole or
 * replaced by that default, depending on the displays present. The last test writes a placement to
 * a settings store on disk and reads it back through a second opening. The first two tests use
 * plain rectangles, so no real display is needed.
 */
#include "Host/WindowPlacement.h"

#include "Engine/Store/SettingsStore.h"
#include "Tests/Support/ScratchFolderTest.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Velmora::Host::DefaultPlacement;
using Velmora::Host::RestorePlacement;
using Velmora::Host::WindowPlacement;

TEST(WindowPlacement, TheDefaultKeepsThePhoneShapeAndFitsTheDisplay) {
    struct Case {
        SDL_Rect usable;
        int width, height;
    };
    // The expected heights fit 92 percent of the usable height, rounded down, with 1170 as the
    // ceiling, and the width follows as 540/1170 of it. For the 1053-pixel area that gives 968,
    // then 446. In the last case 920 would need a width of 424, so the width stops at 300 and the
    // height becomes 650.
    for (const Case& c :
         std::vector<Case>{{{0, 0, 3840, 2160}, 540, 1170},   // room for the reference size
                           {{0, 27, 1920, 1053}, 446, 968},   // a 1080-pixel screen below a panel
                           {{0, 0, 1366, 768}, 325, 706},     // a 768-pixel laptop
                           {{1920, 0, 1280, 1024}, 434, 942}, // a second display to the right
                           {{0, 0, 300, 1000}, 300, 650}}) {  // narrower than the shape
        SCOPED_TRACE(c.usable.h);
        const WindowPlacement p = DefaultPlacement(c.usable);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_GE(p.x, c.usable.x);
        EXPECT_GE(p.y, c.usable.y);
        EXPECT_LE(p.x + p.width, c.usable.x + c.usable.w);
        EXPECT_LE(p.y + p.height, c.usable.y + c.usable.h);
        EXPECT_FALSE(p.fullscreen);
    }
}

TEST(WindowPlacement, AStoredPlacementIsKeptOnlyWhileADisplayShowsIt) {
    const std::vector<SDL_Rect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const WindowPlacement fallback = DefaultPlacement(displays.front());
    struct Case {
        const char* what;
        WindowPlacement stored;
        bool kept;
    };
    // Overlap alone does not decide. The window at y -200 still covers the first display down to
    // 700 but is refused because its top edge is out of reach, while the one at x 1700 is kept
    // although it runs on to 2200.
    for (const Case& c :
         std::vector<Case>{{"on the first display", {100, 50, 500, 900, false}, true},
                           {"on the second display", {2000, 10, 400, 800, true}, true},
                           {"partly off the edge", {1700, 100, 500, 900, false}, true},
                           {"on a display that went away", {4000, 100, 500, 900, false}, false},
                           {"title bar above every display", {100, -200, 500, 900, false}, false},
                           {"taller than any display", {0, 0, 500, 2000, false}, false},
                           {"too small to use", {0, 0, 20, 20, false}, false}}) {
        SCOPED_TRACE(c.what);
        const WindowPlacement restored = RestorePlacement(c.stored, displays);
        if (c.kept) {
            EXPECT_EQ(restored, c.stored);
        } else {
            // A refused placement loses its position and size but not its fullscreen flag, so
            // comparing whole placements would be wrong here.
            EXPECT_EQ(restored.width, fallback.width);
            EXPECT_EQ(restored.x, fallback.x);
            EXPECT_EQ(restored.fullscreen, c.stored.fullscreen) << "fullscreen is the player's choice";
        }
    }
    EXPECT_EQ(RestorePlacement(std::nullopt, displays), fallback);
}

class WindowPlacementStore : public ScratchFolderTest {};

TEST_F(WindowPlacementStore, APlacementComesBackFromTheStore) {
    Engine::SettingsStore store;
    store.Open(folder / "velmora.db");
    EXPECT_EQ(Velmora::Host::LoadPlacement(store), std::nullopt);
    const WindowPlacement placement{30, 40, 600, 900, true};
    Velmora::Host::SavePlacement(store, placement);
    // Closing and opening again makes the second load read the file, not something still held in
    // memory.
    store.Close();
    store.Open(folder / "velmora.db");
    EXPECT_EQ(Velmora::Host::LoadPlacement(store), placement);
}

} // namespace
