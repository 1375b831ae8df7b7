/*
 * Runs the swap control on a loaded board together with its player: tiles reach the places through
 * their own select buttons, then the swap button exchanges places 0 and 1. SetUp deals two monster
 * kinds over named tiles and enters the Playing state, after which Touch and On work by tile name.
 * The point is that a moved stack still counts as waiting, so a third tile of its kind joins it at
 * the new place and the three become one dinosaur.
 */
#include "Engine/UI/Button.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SwapPlaces.h"
#include "Tests/Game/SpecialTiles/SpecialBoard.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Tiles placed through their touch buttons, then the swap control between places 0 and 1.
class SwapPlacesTouchTest : public Testing::SpecialBoard {
protected:
    void SetUp() override {
        SpecialBoard::SetUp();
        Load("SwapBoard");
        player = root->GetComponentInChildren<Velmora::Player>();
        ASSERT_EQ(Velmora::VLBehaviour::PLAYER.Get(), player);
        kindA = Engine::Resources::LoadTemplate("Monsters/Monster1")->GetComponent<Velmora::Monster>();
        kindB = Engine::Resources::LoadTemplate("Monsters/Monster4")->GetComponent<Velmora::Monster>();
        // The icons must differ, because the merged dinosaur is later told apart by its icon
        // alone.
        ASSERT_TRUE(kindA && kindB && kindA->monsterIcon != kindB->monsterIcon);
        for (const char* name : {"A1", "A2", "A3"})
            Deal(name, kindA);
        for (const char* name : {"B1", "B2"})
            Deal(name, kindB);
        game->state(Velmora::States::Playing);
        h.Frames(2);
    }
    void Deal(const char* name, Velmora::Monster* kind) {
        Velmora::Mahjong* tile = TileNamed(name);
        tile->monster = kind;
        tile->Init();
    }
    // A failed assertion leaves only this helper; the calling test goes on.
    void Touch(const char* name) {
        Velmora::Mahjong* tile = TileNamed(name);
        ASSERT_TRUE(tile && !tile->isLock) << name;
        tile->bSelect->Press();
    }
    std::vector<std::string> On(size_t place) const {
        std::vector<std::string> out;
        Engine::Node* p = player->places[place].Get();
        for (size_t i = 0; i < p->ChildCount(); ++i)
            out.push_back(p->Child(i)->Name());
        return out;
    }

    Testing::LogCapture log; // the store-less run logs its unsaved team
    Velmora::Player* player = nullptr;
    Velmora::Monster* kindA = nullptr;
    Velmora::Monster* kindB = nullptr;
};

TEST_F(SwapPlacesTouchTest, SwapMovesAWaitingStackWhichThenTakesItsThirdTile) {
    Touch("A1");
    Touch("B1");
    Touch("A2");
    // No time has passed yet: a touched tile becomes its place's child at once, while its flight
    // is still to come.
    EXPECT_EQ(On(0), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(On(1), (std::vector<std::string>{"B1"}));
    Velmora::SwapPlaces* swap = player->swapPlaces[0].Get();
    ASSERT_TRUE(swap->GetNode()->ActiveSelf()) << "shown once a tile went to place 1";
    EXPECT_FALSE(swap->bSwap->interactable) << "locked while the tiles fly";

    // Long enough for the flights to end, which frees the swap button.
    h.Seconds(1.1);
    ASSERT_TRUE(swap->bSwap->interactable);
    swap->bSwap->Press();
    h.Seconds(0.25);
    EXPECT_EQ(On(0), (std::vector<std::string>{"B1"}));
    EXPECT_EQ(On(1), (std::vector<std::string>{"A1", "A2"}));
    Engine::Node* place1 = player->places[1].Get();
    Engine::Node* a1 = place1->Child(0);
    Engine::Node* a2 = place1->Child(1);
    EXPECT_FLOAT_EQ(a1->Position().x, place1->Position().x);
    EXPECT_FLOAT_EQ(a2->Position().x, place1->Position().x);
    EXPECT_NEAR(a2->Position().y - a1->Position().y, 0.4f, 1e-4f) << "the stack keeps its heights";

    h.Seconds(0.2);
    Touch("A3");
    // A1 and A2 first stood on place 0, so the new tile must go by where its kind stands now.
    EXPECT_EQ(On(1).size(), 3u) << "the third alike tile follows its kind to the new place";
    h.Seconds(1.5);
    // The three tiles have merged: one child is left, and it carries a Monster.
    ASSERT_EQ(place1->ChildCount(), 1u);
    auto* dinosaur = place1->Child(0)->GetComponent<Velmora::Monster>();
    ASSERT_TRUE(dinosaur);
    EXPECT_EQ(dinosaur->monsterIcon, kindA->monsterIcon);
    EXPECT_EQ(On(0), (std::vector<std::string>{"B1"}));
}

} // namespace
