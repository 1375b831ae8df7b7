#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/SwapPlaces.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Monster;

// The places settle (no tile in the air, no merge, fusion or swap running) before the end check
// decides and before a swap may run; a hint that moves on stops pulsing.
class SettledPlacesTest : public Testing::GameScene {
protected:
    void TouchAll() {
        for (const char* name : {"T0", "T1", "T2"})
            Touch(name);
    }
    Velmora::SwapPlaces* swap(size_t i) const { return player()->swapPlaces[i].Get(); }
    // What stands on a place: tiles and dinosaurs.
    std::pair<int, int> Holds(size_t i) const {
        int tiles = 0, dinosaurs = 0;
        for (size_t c = 0; c < place(i)->ChildCount(); ++c) {
            tiles += place(i)->Child(c)->GetComponent<Velmora::Mahjong>() != nullptr;
            dinosaurs += place(i)->Child(c)->GetComponent<Monster>() != nullptr;
        }
        return {tiles, dinosaurs};
    }
};

TEST_F(SettledPlacesTest, NoSwapSplitsAMergeThatOutlastsTheSwapLock) {
    Play(1); // Map0: three tiles of kind 1, all for place 0
    player()->ActiveSwapTeam(1);
    TouchAll();
    EXPECT_FALSE(player()->PlacesSettled()) << "tiles are in the air";
    // The lock's second has passed, but the merge ends 1.1 s after the third touch.
    h.Seconds(1.0);
    EXPECT_FALSE(player()->PlacesSettled());
    EXPECT_FALSE(swap(0)->bSwap->interactable);
    swap(0)->bSwap->Press(); // even a press that gets through starts no swap
    EXPECT_FALSE(swap(0)->Pending());
    h.Seconds(0.5);
    EXPECT_TRUE(player()->PlacesSettled());
    EXPECT_EQ(Holds(0), std::make_pair(0, 1));
    EXPECT_EQ(Holds(1), std::make_pair(0, 0));
    h.Seconds(0.8);
    EXPECT_TRUE(swap(0)->bSwap->interactable) << "settled, and a second after the last step";
}

TEST_F(SettledPlacesTest, ATileTouchedWhileASwapWaitsDropsThatSwap) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 1, 3});
    player()->ActiveSwapTeam(1);
    Touch("T0");
    Touch("T1");
    h.Seconds(1.2);
    ASSERT_TRUE(swap(0)->bSwap->interactable);
    swap(0)->bSwap->Press();
    EXPECT_TRUE(swap(0)->Pending());
    EXPECT_FALSE(player()->PlacesSettled()) << "a pending swap keeps the places unsettled";
    EXPECT_FALSE(swap(1)->IsActiveAndEnabled() && player()->SwapAllowed()) << "no second swap meanwhile";
    Touch("T2"); // flies to place 1 while the exchange waits
    h.Seconds(0.3);
    EXPECT_FALSE(swap(0)->Pending());
    EXPECT_EQ(Holds(0), std::make_pair(2, 0)) << "the exchange was dropped";
    h.Seconds(1.0);
    EXPECT_EQ(Holds(0), std::make_pair(2, 0));
    EXPECT_EQ(Holds(1), std::make_pair(1, 0));
}

// Two quick presses to carry a pair from place 0 to place 2: the second, pressed while the first
// still runs, waits for the places to settle and then runs, unless the tile phase ended meanwhile.
struct TwoSwaps {
    int level;
    std::vector<std::string> tiles; // the first three go to places 0, 0 and 1
    std::vector<int> kinds;
    bool phaseEnds; // no tile is left on the board once those are placed
};

class KeptSwapTest : public SettledPlacesTest, public ::testing::WithParamInterface<TwoSwaps> {};

TEST_P(KeptSwapTest, ASwapPressedWhileAnotherRunsWaitsForThePlacesToSettle) {
    const TwoSwaps& c = GetParam();
    Play(c.level);
    Deal(c.tiles, c.kinds);
    player()->ActiveSwapTeam(1);
    player()->ActiveSwapTeam(2);
    Engine::Node* pair = tile(c.tiles[0])->GetNode();
    for (size_t i = 0; i < 3; ++i)
        Touch(c.tiles[i]);
    h.Seconds(1.2);
    ASSERT_EQ(player()->TilePhaseEnded(), c.phaseEnds);
    ASSERT_TRUE(swap(0)->bSwap->interactable && swap(1)->bSwap->interactable);
    swap(0)->bSwap->Press();
    swap(1)->bSwap->Press();
    EXPECT_TRUE(swap(0)->Pending());
    EXPECT_TRUE(swap(1)->Queued()) << "the second press waits for the first exchange";
    EXPECT_FALSE(swap(1)->bSwap->interactable);
    h.Seconds(0.3);
    EXPECT_EQ(Holds(0), std::make_pair(1, 0));
    EXPECT_EQ(Holds(1), std::make_pair(2, 0));
    h.Seconds(0.3);
    EXPECT_FALSE(swap(1)->Queued() || swap(1)->Pending());
    EXPECT_EQ(Holds(0), std::make_pair(1, 0));
    if (c.phaseEnds) {
        EXPECT_EQ(Holds(1), std::make_pair(2, 0));
        EXPECT_EQ(Holds(2), std::make_pair(0, 0)) << "no exchange once the phase has ended";
        return;
    }
    EXPECT_EQ(Holds(1), std::make_pair(0, 0));
    EXPECT_EQ(Holds(2), std::make_pair(2, 0)) << "the kept press ran";
    ASSERT_GT(place(2)->ChildCount(), 0u);
    EXPECT_EQ(place(2)->Child(0), pair);
    h.Seconds(0.3);
    EXPECT_TRUE(swap(0)->bSwap->interactable && swap(1)->bSwap->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, KeptSwapTest,
    ::testing::Values(TwoSwaps{2, {"U0", "U1", "U2", "L0", "L1", "L2", "L3"}, {1, 1, 3, 3, 1, 3, 3}, false},
                      TwoSwaps{1, {"T0", "T1", "T2"}, {1, 1, 3}, true}),
    [](const auto& info) { return info.param.phaseEnds ? "TheBoardEmptied" : "TilesLeft"; });

TEST_F(SettledPlacesTest, AHintThatMovesOnStopsPulsingAndAPlacedTileRestsStill) {
    Play(2); // Map1: U0..U2 above L0..L3 (L first in dealing order)
    Deal({"U0", "U1", "U2", "L0", "L1", "L2", "L3"}, {1, 3, 1, 3, 1, 3, 3});
    Touch("U0");
    h.Seconds(0.8);
    Velmora::Mahjong* first = tile("U2");
    ASSERT_EQ(player()->_mahToCTA.Get(), first);
    h.Seconds(4.3);
    ASSERT_TRUE(Engine::Tweens::IsTweening(first->GetNode())) << "the hint pulses";
    // A tile earlier in dealing order comes free without a placement (a special tile took what
    // lay on it) and becomes the hint.
    Velmora::Mahjong* cover = tile("U1");
    map()->RemoveMahjong(cover);
    h.world.Destroy(cover->GetNode());
    h.Frames(3);
    ASSERT_FALSE(tile("L1")->isLock);
    player()->CheckEnd();
    ASSERT_EQ(player()->_mahToCTA.Get(), tile("L1"));
    EXPECT_FALSE(Engine::Tweens::IsTweening(first->GetNode())) << "the former hint stopped pulsing";
    EXPECT_NEAR(first->GetNode()->LocalScale().x, 1.0f, 1e-4f);
    // Placed after pulsing, a tile lands still: the places settle and the check runs.
    Engine::Tweens::Scale(first->GetNode(), 1.15f, 0.4f).SetLoops(-1, Engine::LoopType::Yoyo);
    Touch(first);
    h.Seconds(1.0);
    EXPECT_FALSE(Engine::Tweens::IsTweening(first->GetNode()));
    EXPECT_NEAR(first->GetNode()->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(player()->PlacesSettled());
}

TEST_F(SettledPlacesTest, TheEndIsDecidedOnceThePlacesHaveSettled) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 3, 2});
    player()->places.resize(3);
    TouchAll();
    // Every place is taken and nothing is left on the board, but the tiles are still flying.
    player()->CheckEnd();
    EXPECT_FALSE(player()->TilePhaseEnded());
    h.Seconds(0.8);
    EXPECT_TRUE(player()->TilePhaseEnded());
    EXPECT_EQ(map()->TilePhaseEndings(), 0) << "the clearing waits its 1.75 s";
    h.Seconds(1.8);
    EXPECT_EQ(map()->TilePhaseEndings(), 1);
    h.Seconds(3);
    EXPECT_EQ(map()->TilePhaseEndings(), 1) << "the tile phase ends once";
}

TEST_F(SettledPlacesTest, ABoardReplacedMidPlacementLeavesNothingActingOnTheNext) {
    Play(1);
    TouchAll();
    Engine::Ref<Engine::Node> flying = place(0)->Child(0);
    // Home, as back does: the places empty and the old board goes, in this very frame.
    game()->state(Velmora::States::Home);
    EXPECT_FALSE(flying->ActiveInHierarchy()) << "out of play at once";
    EXPECT_FALSE(Engine::Tweens::IsTweening(flying.Get()));
    game()->state(Velmora::States::Playing);
    h.Seconds(2);
    for (size_t i = 0; i < player()->places.size(); ++i)
        EXPECT_EQ(place(i)->ChildCount(), 0u) << "no merge of the old board reached place " << i;
    EXPECT_EQ(map()->mahjongs.size(), 3u);
}

TEST_F(SettledPlacesTest, ABattleWithoutAnyDinosaurOfThePlayerIsLostAtOnce) {
    Play(1);
    map()->EndMahjongPhase(); // no dinosaur was made
    h.Seconds(Velmora::Map::FightDelay + 0.1f);
    EXPECT_EQ(game()->state(), Velmora::States::Lose);
}

} // namespace
