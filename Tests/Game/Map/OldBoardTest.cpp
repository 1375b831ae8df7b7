#include "Engine/Camera/Camera.h"
#include "Engine/Resources/Resources.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpecialTiles/ArrowCatch.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::States;
using Velmora::VLBehaviour;

// Nothing of a board that was left (back or reload) reaches the next one: arrows in flight,
// effects, tweens, timed steps, units and their hits.
class OldBoardTest : public Testing::MenuScene {
protected:
    std::vector<Velmora::Mahjong*> Tiles() const {
        return game()->map->GetNode()->GetComponentsInChildren<Velmora::Mahjong>();
    }
    // A free tile of the current board turned into the special tile at path, touched.
    void TouchSpecial(const std::string& path) {
        Velmora::Mahjong* special = nullptr;
        for (Velmora::Mahjong* m : Tiles())
            if (!m->isLock) special = m;
        ASSERT_TRUE(special);
        special->tile = Engine::Resources::LoadTemplate(path)->GetComponent<Velmora::SpecialTiles>();
        special->Init();
        Engine::Ref<Engine::Node> node = special->GetNode();
        Engine::Camera* camera = VLBehaviour::CAM->vlCamera.Get();
        Touch(glm::vec2(camera->WorldToScreenPoint(node->Position() + glm::vec3(0, 0.26f, 0))));
        ASSERT_FALSE(node) << "the touch reached the special tile";
    }
};

TEST_F(OldBoardTest, ArrowsInFlightCatchNothingOfTheNextBoard) {
    for (const char* button : {"bReload", "bBack"}) {
        SCOPED_TRACE(button);
        Play();
        h.Frames(3);
        TouchSpecial("SpecialTiles/Row");
        TouchSpecial("SpecialTiles/Column");
        Touch(play()->GetNode()->Find(button)->GetComponent<Engine::Button>());
        if (game()->state() == States::Home) Touch(home()->bPlay.Get());
        ASSERT_EQ(game()->state(), States::Playing);
        const size_t dealt = Tiles().size();
        h.Seconds(1.5); // the arrows would have crossed the whole board by now
        EXPECT_EQ(Tiles().size(), dealt);
        EXPECT_EQ(game()->map->mahjongs.size() + game()->map->mahjongSpecials.size(), dealt);
        for (Engine::Node* root : h.world.RootNodes())
            EXPECT_TRUE(root->GetComponentsInChildren<Velmora::ArrowCatch>().empty() ||
                        root->GetComponentInChildren<Velmora::Map>())
                << "an arrow outlived its board";
        Touch(play()->bBack.Get());
    }
}

TEST_F(OldBoardTest, AKillingHitOfTheOldLevelDoesNotEndTheNewOne) {
    Play();
    Engine::Ref<Velmora::Monster> enemy = game()->map->enemies.front();
    ASSERT_TRUE(enemy);
    // The reload, and in the same frame an old unit's last hit lands (its victim dies).
    play()->bReload->Press();
    ASSERT_EQ(game()->state(), States::Playing);
    ASSERT_NE(game()->map->GetNode(), enemy->GetNode()->Parent()->Parent());
    EXPECT_FALSE(enemy->GetNode()->ActiveInHierarchy()) << "a unit of the old board fights no more";
    enemy->hp = 0;
    enemy->CheckDead();
    h.Frames(2);
    EXPECT_EQ(game()->state(), States::Playing) << "the new level goes on";
    // Nor does the new board's own end check decide before its battle has started.
    game()->map->CheckWinOrLose();
    EXPECT_EQ(game()->state(), States::Playing);
}

} // namespace
