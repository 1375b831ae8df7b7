#include "Src/Scripts/BoardView.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Velmora::Mahjong;
using Velmora::VLBehaviour;

// Every board of the game's own content, on the screens it is played on: the camera fit keeps
// each tile, once free, in sight and in reach of a finger, even with every other tile that does
// not cover it still standing (the most that can hide it).
class BoardViewTest : public Testing::GameFixture {
protected:
    void SetUp() override { OpenEnvironment(VELMORA_RESOURCE_DIR, "velmora-view", 3); }
    void TearDown() override { CloseEnvironment(); }

    void StartOn(int width, int height) {
        Engine::Screen::SetSize(width, height);
        ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
        h.Frames(2);
        ASSERT_TRUE(VLBehaviour::GAME && VLBehaviour::CAM && VLBehaviour::RESOURCESMANAGER);
    }
    Velmora::Map* Build(int index) {
        auto* resources = VLBehaviour::RESOURCESMANAGER.Get();
        resources->mapLast = resources->_GetMap(index);
        VLBehaviour::GAME->Reset();
        h.Frames(1);
        return VLBehaviour::GAME->map.Get();
    }

    // The tiles over m, found as its own cover test finds them (a sweep of its block upwards).
    std::vector<Engine::Node*> Cover(const Mahjong& m) {
        std::vector<Engine::Node*> over;
        Engine::RaycastHit hit;
        while (m.CoverHit(hit)) {
            Engine::Node* above = hit.collider->GetNode();
            above->SetActive(false);
            over.push_back(above);
        }
        return over;
    }

    // A point of m's face that the camera sees past every other block and that a touch there
    // delivers to m's button.
    bool Reachable(const Mahjong& m) {
        Engine::Camera* camera = VLBehaviour::CAM->vlCamera.Get();
        auto& input = Engine::TouchInput::Of(h.world);
        const glm::vec3 eye = camera->GetNode()->Position();
        const auto corners = m.bSelect->GetNode()->GetComponent<Engine::RectTransform>()->WorldCorners();
        for (float u : {0.5f, 0.2f, 0.8f})
            for (float v : {0.5f, 0.15f, 0.3f, 0.7f, 0.85f}) {
                const glm::vec3 p =
                    corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
                const glm::vec3 s = camera->WorldToScreenPoint(p);
                if (s.x < 0 || s.y < 0 || s.x > Engine::Screen::Width() || s.y > Engine::Screen::Height())
                    continue;
                if (input.ButtonAt({s.x, s.y}) != m.bSelect.Get()) continue;
                const glm::vec3 d = p - eye;
                Engine::RaycastHit hit;
                // A thin sweep from the eye, stopping short of the face.
                if (!Engine::Physics::BoxCast(eye, glm::vec3(1e-3f), d, hit, glm::quat(1, 0, 0, 0),
                                              glm::length(d) - 0.05f))
                    return true;
            }
        return false;
    }

    void ExpectEveryFreeTileReachable(int width, int height) {
        StartOn(width, height);
        const int boards = VLBehaviour::RESOURCESMANAGER->numberMaps;
        ASSERT_GT(boards, 0);
        for (int i = 0; i < boards; ++i) {
            Velmora::Map* map = Build(i);
            ASSERT_TRUE(map) << i;
            std::vector<Mahjong*> tiles = map->GetNode()->GetComponentsInChildren<Mahjong>();
            int unreachable = 0;
            for (Mahjong* m : tiles) {
                Engine::Physics::SyncTransforms();
                std::vector<Engine::Node*> over = Cover(*m);
                if (!Reachable(*m)) {
                    ++unreachable;
                    ADD_FAILURE() << map->GetNode()->Name() << " on " << width << "x" << height << ": "
                                  << m->GetNode()->Name() << " is hidden once free";
                }
                for (Engine::Node* n : over)
                    n->SetActive(true);
            }
            if (unreachable > 3) return; // one board's list is enough to read
        }
    }

    Testing::Harness h;
};

TEST_F(BoardViewTest, EveryFreeTileIsSeenAndTouchableOnAPortraitPhone) {
    ExpectEveryFreeTileReachable(1080, 2340);
}

TEST_F(BoardViewTest, EveryFreeTileIsSeenAndTouchableInALandscapeWindow) {
    ExpectEveryFreeTileReachable(1600, 900);
}

TEST_F(BoardViewTest, ATileAboveThatSwellsForAMomentStillCoversTheOneBelow) {
    StartOn(1080, 2340);
    Velmora::Map* map = Build(3); // layers resting directly on each other
    ASSERT_TRUE(map);
    h.Frames(3);
    Mahjong* below = nullptr;
    Engine::Node* above = nullptr;
    for (Mahjong* m : map->GetNode()->GetComponentsInChildren<Mahjong>()) {
        Engine::RaycastHit hit;
        if (m->isLock && m->CoverHit(hit)) {
            below = m;
            above = hit.collider->GetNode();
            break;
        }
    }
    ASSERT_TRUE(below && above);
    // A hint's pulse and a bonus choice scale a free tile up for a while.
    for (float scale : {1.15f, 1.35f}) {
        above->SetLocalScale(glm::vec3(scale));
        h.Frames(3);
        EXPECT_TRUE(below->isLock) << "uncovered while the tile above was at " << scale;
    }
}

} // namespace
