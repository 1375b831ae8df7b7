// Every board template as the player meets it on a phone and in a landscape window: its free
// tiles large enough to read and touch, and every free tile's picture whole on the screen, clear
// of the screen's buttons and answered by the tile itself. Measured from the layout's own
// rectangles, through the camera the drawing uses.
#include "Engine/Input/TouchInput.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Tests/Game/MenuScene.h"
#include "Tests/Game/ScreenAreas.h"

#include <algorithm>
#include <cstdio>

namespace {

using Testing::Area;
using Velmora::States;

class BoardFitTest : public Testing::MenuScene {
protected:
    Engine::Camera& camera() const { return *Velmora::VLBehaviour::CAM->vlCamera; }

    // The level's board, as the play button shows it.
    void ShowLevel(int level) {
        Velmora::ADataManager::SetInt("LEVEL", level);
        game()->state(States::Home);
        h.Frames(1);
        game()->state(States::Playing);
        h.Seconds(Velmora::Cam::GlideSeconds + 0.1); // the camera glides to the level's view
    }
    std::vector<Area> ScreenButtons() const {
        std::vector<Area> out;
        Engine::Node* game = this->game()->menuGame->GetNode();
        for (auto* button : game->GetComponentsInChildren<Engine::Button>())
            if (button->GetNode()->ActiveInHierarchy()) out.push_back(Testing::ScreenArea(button->GetNode()));
        return out;
    }
};

TEST_F(BoardFitTest, EveryBoardsFreeTilesAreLargeWholeAndTouchable) {
    Start();
    const int boards = Velmora::VLBehaviour::RESOURCESMANAGER->numberMaps;
    ASSERT_GT(boards, 0);
    const struct {
        int w, h;
        // Smallest median free tile width allowed, as a share of the screen's shorter side.
        float share;
    } sizes[] = {{540, 1170, 1.0f / 9}, {1280, 720, 1.0f / 18}};
    for (const auto& size : sizes) {
        Engine::Screen::SetSize(size.w, size.h);
        Area screen;
        screen.Add(glm::vec2(0));
        screen.Add(glm::vec2(size.w, size.h));
        float smallestMedian = 1e9f;
        for (int level = 1; level <= boards; ++level) {
            ShowLevel(level);
            const std::string where =
                std::to_string(size.w) + "x" + std::to_string(size.h) + " " + game()->map->GetNode()->Name();
            SCOPED_TRACE(where);
            const std::vector<Area> buttons = ScreenButtons();
            std::vector<float> widths;
            for (const auto& tile : game()->map->mahjongs) {
                if (!tile || tile->isLock) continue;
                widths.push_back(
                    Testing::BlockArea(*tile->GetNode()->GetComponent<Engine::MeshRenderer>(), camera())
                        .Width());
                const Area picture = Testing::PictureArea(*tile->spriteRenderer, camera());
                EXPECT_TRUE(picture.Inside(screen)) << tile->GetNode()->Name() << " " << picture.Describe();
                for (const Area& button : buttons)
                    EXPECT_EQ(picture.Overlap(button), 0.0f)
                        << tile->GetNode()->Name() << " under a button " << button.Describe();
                const glm::vec2 centre = (picture.min + picture.max) * 0.5f;
                EXPECT_EQ(Engine::TouchInput::Of(h.world).ButtonAt(centre), tile->bSelect.Get())
                    << tile->GetNode()->Name() << " does not answer a touch on its picture";
            }
            ASSERT_FALSE(widths.empty());
            std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
            const float median = widths[widths.size() / 2];
            smallestMedian = std::min(smallestMedian, median);
            EXPECT_GE(median, size.share * std::min(size.w, size.h))
                << "median free tile " << median << " px";
        }
        std::printf("[ measured ] %dx%d: smallest median free tile %.0f px (%.1f %% of the shorter side)\n",
                    size.w, size.h, smallestMedian, 100.0f * smallestMedian / std::min(size.w, size.h));
    }
}

} // namespace
