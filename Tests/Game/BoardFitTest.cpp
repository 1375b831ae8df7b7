// Every board template as the player meets it on a phone, a tablet either way round and in a
// landscape window: its free tiles large enough to read and touch, every free tile's picture
// whole on the screen, clear of the screen's buttons and answered by the tile itself, and every
// place at least as wide as a tile. Measured from the layout's own rectangles, through the
// camera the drawing uses.
#include "Engine/Input/TouchInput.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Game/Menus/ScreenAreas.h"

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
        // The board is chosen again only after a win; any other way home keeps the last one.
        Velmora::VLBehaviour::RESOURCESMANAGER->mapLast = nullptr;
        game()->state(States::Home);
        h.Frames(1);
        game()->state(States::Playing);
        h.Seconds(Velmora::Cam::GlideSeconds + 0.1); // the camera glides to the level's view
    }
    // A block's top face, where a tile shows its picture, through the camera.
    Area TopFace(const Engine::MeshRenderer& block) const {
        Area a;
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 corner(k & 1 ? 0.5f : -0.5f, 0.5f, k & 2 ? 0.5f : -0.5f);
            a.Add(glm::vec2(camera().WorldToScreenPoint(
                block.GetNode()->TransformPoint(block.center + corner * block.size))));
        }
        return a;
    }
    // The share of a grid over the picture where a touch reaches the tile's own button.
    float TouchableShare(const Velmora::Mahjong& tile, const Area& picture) {
        constexpr int Steps = 5;
        int hits = 0;
        for (int i = 0; i < Steps; ++i)
            for (int j = 0; j < Steps; ++j) {
                const glm::vec2 t((i + 0.5f) / Steps, (j + 0.5f) / Steps);
                if (Engine::TouchInput::Of(h.world).ButtonAt(glm::mix(picture.min, picture.max, t)) ==
                    tile.bSelect.Get())
                    ++hits;
            }
        return static_cast<float>(hits) / (Steps * Steps);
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
    // The median free tile is at least a ninth of the screen's shorter side.
    constexpr float Share = 1.0f / 9;
    const struct { int w, h; } sizes[] = {{540, 1170}, {1280, 720}, {1024, 768}, {768, 1024}};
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
            std::vector<float> widths, tops;
            for (const auto& tile : game()->map->mahjongs) {
                if (!tile || tile->isLock) continue;
                const auto& block = *tile->GetNode()->GetComponent<Engine::MeshRenderer>();
                widths.push_back(Testing::BlockArea(block, camera()).Width());
                tops.push_back(TopFace(block).Width());
                const Area picture = Testing::PictureArea(*tile->spriteRenderer, camera());
                EXPECT_TRUE(picture.Inside(screen)) << tile->GetNode()->Name() << " " << picture.Describe();
                for (const Area& button : buttons)
                    EXPECT_EQ(picture.Overlap(button), 0.0f)
                        << tile->GetNode()->Name() << " under a button " << button.Describe();
                // The view keeps that share of every picture clear of the tiles that do not
                // cover it; a touch there reaches the tile.
                EXPECT_GE(TouchableShare(*tile, picture), Velmora::VLBehaviour::CAM->minVisible)
                    << tile->GetNode()->Name() << " answers too little of its picture";
            }
            ASSERT_FALSE(widths.empty());
            std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
            const float median = widths[widths.size() / 2];
            const float smallest = *std::min_element(widths.begin(), widths.end());
            smallestMedian = std::min(smallestMedian, median);
            std::printf("[ measured ] %s: free tiles %.0f px median, %.0f px smallest\n", where.c_str(),
                        median, smallest);
            EXPECT_GE(median, Share * std::min(size.w, size.h)) << "median free tile " << median << " px";
            // A place takes what a tile brings, so it is a target no narrower than a tile's face.
            std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
            for (const auto& place : Velmora::VLBehaviour::PLAYER->places) {
                const Area a = Testing::BlockArea(*place->GetComponent<Engine::MeshRenderer>(), camera());
                EXPECT_GE(a.Width(), tops[tops.size() / 2])
                    << place->Name() << " " << a.Describe() << " is smaller than a tile";
                EXPECT_TRUE(a.Inside(screen)) << place->Name() << " " << a.Describe() << " leaves the screen";
            }
        }
        std::printf("[ measured ] %dx%d: smallest median free tile %.0f px (%.1f %% of the shorter side)\n",
                    size.w, size.h, smallestMedian, 100.0f * smallestMedian / std::min(size.w, size.h));
    }
}

} // namespace
