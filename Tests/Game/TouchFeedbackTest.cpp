// What a player sees and hears when a touch cannot do anything: the rules stay as they are.
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/FirstTips.h"
#include "Tests/Game/MenuScene.h"

namespace {

using Velmora::Mahjong;

class TouchFeedbackTest : public Testing::MenuScene {
protected:
    Velmora::Map* map() const { return game()->map.Get(); }
    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    Mahjong* FirstTile(bool locked) const {
        for (const auto& tile : map()->mahjongs)
            if (tile && tile->isLock == locked) return tile.Get();
        return nullptr;
    }
    Engine::Node* Hud() const { return game()->menuHome->GetNode()->Parent()->Find("BattleHud"); }
};

TEST_F(TouchFeedbackTest, ACoveredTileShakesWithASoftKnockAndStaysAsItWas) {
    Play(3);
    Mahjong* tile = FirstTile(true);
    ASSERT_TRUE(tile) << "level 3 has covered tiles";
    const glm::vec3 at = tile->GetNode()->Position();
    const size_t onBoard = map()->mahjongs.size();
    EXPECT_NE(tile->spriteRenderer->color, Engine::Color::White()) << "a covered tile's picture is dimmed";
    tile->bSelect->Press();
    EXPECT_TRUE(Engine::Tweens::IsTweening(tile->GetNode())) << "shakes";
    EXPECT_TRUE(toolkit()->soundManager->GetEffectAudioSource("Blocked"));
    h.Seconds(0.5);
    EXPECT_LT(glm::distance(tile->GetNode()->Position(), at), 1e-4f) << "and comes back to its place";
    EXPECT_TRUE(tile->isLock);
    EXPECT_FALSE(tile->isSelected);
    EXPECT_EQ(map()->mahjongs.size(), onBoard);
    for (const auto& place : player()->places)
        EXPECT_EQ(place->ChildCount(), 0u);
}

TEST_F(TouchFeedbackTest, AFreeTileNoPlaceCanTakeMakesThePlacesFlash) {
    Play();
    auto* kind = Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster13");
    for (const auto& place : player()->places)
        h.world.Instantiate(*kind, place.Get(), place->Position(), place->Rotation());
    h.Frames(1);
    auto* pad = player()->places[0]->GetComponent<Engine::MeshRenderer>();
    const Engine::Color base = pad->materials[0].color;
    Mahjong* tile = FirstTile(false);
    ASSERT_TRUE(tile);
    tile->bSelect->Press();
    EXPECT_NE(pad->materials[0].color, base) << "flashes";
    tile->bSelect->Press(); // again while it flashes
    h.Seconds(1);
    EXPECT_EQ(pad->materials[0].color, base) << "and settles back on its own colour";
    EXPECT_EQ(tile->GetNode()->Parent(), map()->GetNode()) << "the tile stays on the board";
}

TEST_F(TouchFeedbackTest, TheTilePhaseEndsWithAMessageThenBothTeamsStrength) {
    Play();
    auto* kind = Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster4");
    Engine::Node* place = player()->places[0].Get();
    h.world.Instantiate(*kind, place, place->Position(), place->Rotation());
    for (auto* list : {&map()->mahjongs, &map()->mahjongSpecials}) {
        for (const auto& t : *list)
            if (t) h.world.Destroy(t->GetNode());
        list->clear();
    }
    h.Frames(2);
    Engine::Node* end = Hud()->Find("End");
    Engine::Node* vs = Hud()->Find("Vs");
    ASSERT_TRUE(end->ActiveInHierarchy());
    EXPECT_EQ(end->Find("tEnd")->GetComponent<Engine::Text>()->text, "Board cleared!");
    EXPECT_FALSE(vs->ActiveInHierarchy());
    h.Seconds(Velmora::Player::EndDelay + 0.2);
    EXPECT_FALSE(end->ActiveInHierarchy());
    ASSERT_TRUE(vs->ActiveInHierarchy()) << "while the board clears";
    EXPECT_EQ(vs->Find("Team/tHealth")->GetComponent<Engine::Text>()->text,
              "Health " + std::to_string(kind->hp));
    int enemyHp = 0;
    for (const auto& enemy : map()->enemies)
        enemyHp += enemy->hp;
    EXPECT_EQ(vs->Find("Enemy/tHealth")->GetComponent<Engine::Text>()->text,
              "Health " + std::to_string(enemyHp));
    h.Seconds(Velmora::Map::FightDelay + 1);
    EXPECT_FALSE(vs->ActiveInHierarchy()) << "gone once the fight is on";
    EXPECT_FALSE(player()->playerTeam.empty());
}

TEST_F(TouchFeedbackTest, AFirstTimeTipShowsOncePerPlayerAndNeverAgain) {
    Play();
    auto* tips = game()->menuHome->GetNode()->Parent()->Find("Tips")->GetComponent<Velmora::FirstTips>();
    Engine::Node* bubble = tips->bubble.Get();
    h.Frames(1);
    EXPECT_FALSE(bubble->ActiveInHierarchy()) << "nothing new on screen yet";
    player()->ActiveSwapTeam(1);
    h.Frames(1);
    if (!player()->SwapAllowed()) {
        EXPECT_FALSE(bubble->ActiveInHierarchy()) << "no tip while a swap cannot be made";
        h.Seconds(1.1);
    }
    ASSERT_TRUE(player()->SwapAllowed());
    EXPECT_EQ(tips->Showing(), Velmora::FirstTips::SwapKey);
    EXPECT_TRUE(bubble->ActiveInHierarchy());
    EXPECT_EQ(tips->tTip->text, "Touch to swap two places");
    EXPECT_TRUE(Velmora::ADataManager::GetBool(Velmora::FirstTips::SwapKey, false)) << "stored at once";
    h.Seconds(tips->showTime + 0.1);
    EXPECT_FALSE(bubble->ActiveInHierarchy());
    // The same control on a later board: no tip.
    player()->ResetAll();
    h.Frames(1);
    player()->ActiveSwapTeam(2);
    h.Seconds(0.5);
    EXPECT_FALSE(bubble->ActiveInHierarchy());
}

} // namespace
