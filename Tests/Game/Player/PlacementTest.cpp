#include "Engine/Physics/Collider.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/SwapPlaces.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Monster;

class PlacementTest : public Testing::GameScene {
protected:
    bool SwapShown(size_t i) const { return player()->swapPlaces[i]->GetNode()->ActiveSelf(); }
    std::vector<size_t> ChildCounts() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < player()->places.size(); ++i)
            out.push_back(place(i)->ChildCount());
        return out;
    }
    // Touches the tiles one after another, a frame apart.
    void TouchAll(const std::vector<std::string>& names) {
        for (const auto& name : names)
            Touch(name);
    }
    // Queues touches on the tiles so they all arrive in the same frame.
    void TouchTogether(const std::vector<std::string>& names) {
        Engine::Camera* camera = Velmora::VLBehaviour::CAM->vlCamera.Get();
        for (const auto& name : names) {
            const glm::vec3 p =
                camera->WorldToScreenPoint(tile(name)->GetNode()->Position() + glm::vec3(0, 0.27f, 0));
            Engine::TouchInput::Of(h.world).Touch({p.x, p.y});
        }
        h.Frames(1);
    }
};

TEST_F(PlacementTest, ThreeAlikeTilesMergeIntoOneDinosaurOnPlaceZero) {
    Play(1); // Map0: three tiles of kind 1
    std::vector<Engine::Ref<Engine::Node>> tiles{tile("T0")->GetNode(), tile("T1")->GetNode(),
                                                 tile("T2")->GetNode()};
    TouchAll({"T0", "T1", "T2"});
    // A touched tile belongs to its place at once, while it is still in the air.
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{3, 0, 0, 0, 0}));
    EXPECT_TRUE(map()->mahjongs.empty());
    for (const auto& t : tiles)
        EXPECT_FALSE(t->GetComponent<Engine::Collider>()->Enabled());

    h.Seconds(1.2); // the jump, then the merge
    for (const auto& t : tiles)
        EXPECT_FALSE(t);
    auto dinos = Dinosaurs(0);
    ASSERT_EQ(dinos.size(), 1u);
    EXPECT_EQ(place(0)->ChildCount(), 1u);
    EXPECT_EQ(dinos[0]->id, 1);
    EXPECT_LT(dinos[0]->GetNode()->LocalScale().x, 1.0f); // still growing
    h.Seconds(0.5);
    EXPECT_NEAR(dinos[0]->GetNode()->LocalScale().x, dinos[0]->desiredScale, 1e-4f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(SwapShown(i)) << i;
    EXPECT_TRUE(player()->TilePhaseEnded()) << "no tile is left on the board";
}

TEST_F(PlacementTest, TilesJoinAPlaceWaitingWithTheirKindElseTheFirstEmptyOne) {
    Play(2); // Map1: U0..U2 above L0..L3
    Deal({"U0", "U1", "U2"}, {1, 3, 1});
    Engine::Node* third = tile("U2")->GetNode();
    Engine::Node* bonuses = game()->menuGame->bannerBonuses.Get();
    bonuses->SetActive(true);
    Touch("U0");
    EXPECT_FALSE(bonuses->ActiveSelf()) << "a placement closes the bonus bar";
    EXPECT_FALSE(SwapShown(0)) << "place 0 has no left neighbour";
    Touch("U1");
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{1, 1, 0, 0, 0}));
    EXPECT_TRUE(SwapShown(0)) << "the control between places 0 and 1 shows once place 1 is used";
    // Every placement keeps the swap buttons unpressable for a second.
    EXPECT_FALSE(player()->swapPlaces[0]->bSwap->interactable);
    Touch("U2");
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{2, 1, 0, 0, 0}));
    EXPECT_EQ(place(0)->Child(1), third);
    h.Seconds(0.9);
    EXPECT_FALSE(player()->swapPlaces[0]->bSwap->interactable);
    h.Seconds(0.2);
    EXPECT_TRUE(player()->swapPlaces[0]->bSwap->interactable);
    // The second tile rests 0.4 above the first.
    EXPECT_NEAR(place(0)->Child(1)->Position().y - place(0)->Position().y, 0.4f, 1e-4f);
}

TEST_F(PlacementTest, ANewDinosaurFusesWithAnAlikeLoneOneIntoTheEvolvedKind) {
    Play(2);
    Deal({"U0", "U1", "U2", "L0", "L1", "L2", "L3"}, {1, 1, 1, 1, 1, 1, 3});
    ASSERT_FALSE(Velmora::ADataManager::GetBool(Velmora::StoreKeys::Collected(2), false));
    TouchAll({"U0", "U1", "U2"});
    h.Seconds(1.3);
    ASSERT_EQ(Dinosaurs(0).size(), 1u);
    EXPECT_EQ(Dinosaurs(0)[0]->id, 1);

    // The lower tiles are free now; the place with a dinosaur takes no tiles.
    TouchAll({"L0", "L1", "L2"});
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{1, 3, 0, 0, 0}));
    h.Seconds(1.2); // jump and merge: the new dinosaur leaves for place 0
    EXPECT_EQ(place(1)->ChildCount(), 0u);
    h.Seconds(0.7); // growth, then the jump onto the partner
    auto dinos = Dinosaurs(0);
    ASSERT_EQ(dinos.size(), 1u);
    Monster* evolved = dinos[0];
    EXPECT_EQ(evolved->id, 2);
    EXPECT_EQ(place(0)->ChildCount(), 1u);
    EXPECT_TRUE(Dinosaurs(1).empty());
    // The evolved kind is met for the first time: its flag, a pulse of the collection button and
    // the new-kind effect, gone 2 s later even when the unit that showed it is gone first.
    EXPECT_TRUE(Velmora::ADataManager::GetBool(Velmora::StoreKeys::Collected(2), false));
    Engine::Node* dex = game()->menuGame->bDex->GetNode();
    EXPECT_GT(dex->LocalScale().x, 1.0f);
    Engine::Ref<Engine::Node> fx = map()->GetNode()->Find("FxNew");
    ASSERT_TRUE(fx);
    const glm::vec3 offset = fx->Position() - evolved->GetNode()->Position();
    EXPECT_NEAR(offset.y, 1.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 1.0f, 1e-3f);
    h.Seconds(0.3);
    EXPECT_NEAR(evolved->GetNode()->LocalScale().x, evolved->desiredScale, 1e-4f);
    h.world.Destroy(evolved->GetNode()); // fused away at once
    h.Seconds(1.8);
    EXPECT_FALSE(fx);
    EXPECT_NEAR(dex->LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(PlacementTest, TheEndIsFoundOnceAndTheBoardClearsInItsWave) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 3, 2});
    player()->places.resize(2);
    // Both tiles land in the same frame and both end checks find the end.
    TouchTogether({"T0", "T1"});
    Engine::Ref<Engine::Node> last = tile("T2")->GetNode();
    h.Seconds(0.8);
    EXPECT_TRUE(player()->TilePhaseEnded());
    // A touch during the wait that no place can take: the tile stays as it was, the end still
    // comes.
    Touch("T2");
    EXPECT_FALSE(tile("T2")->isSelected);
    EXPECT_EQ(last->Parent()->Name(), "Tiles");
    h.Seconds(1.6);
    EXPECT_TRUE(last);
    EXPECT_FALSE(Engine::Tweens::IsTweening(last.Get()));
    h.Seconds(0.2);
    // One clearing: a hop and a shrink for the one tile left.
    EXPECT_TRUE(Engine::Tweens::IsTweening(last.Get()));
    EXPECT_EQ(Engine::Tweens::Count(), 2);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(SwapShown(i));
    h.Seconds(0.7); // T2 lies 1.1 from the origin: it starts after 0.37 s
    EXPECT_FALSE(last);
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(Engine::Tweens::Count(), 0);
}

TEST_F(PlacementTest, ALockedMatchDoesNotKeepThePhaseGoing) {
    Play(2);
    // Place 1 waits for kind 3, whose only tile lies under U2.
    Deal({"U0", "U1", "U2", "L0", "L1", "L2", "L3"}, {1, 3, 2, 2, 2, 3, 2});
    player()->places.resize(2);
    Touch("U0");
    Touch("U1");
    h.Seconds(0.8);
    EXPECT_TRUE(player()->TilePhaseEnded());
    EXPECT_TRUE(tile("L2")->isLock);
    h.Seconds(2.5);
    EXPECT_EQ(map()->GetNode()->Find("Tiles")->ChildCount(), 0u) << "the board has cleared";
}

TEST_F(PlacementTest, ABoardWithNoTileLeftEndsOnceThePlacesAreStill) {
    Play(1);
    Deal({"T0", "T1", "T2"}, {1, 3, 3});
    TouchAll({"T0", "T1", "T2"});
    // Places stay free, so the end check alone would wait for ever.
    EXPECT_TRUE(map()->mahjongs.empty());
    h.Seconds(0.5);
    EXPECT_FALSE(player()->TilePhaseEnded()) << "tiles are still in the air";
    h.Seconds(0.4);
    EXPECT_TRUE(player()->TilePhaseEnded());
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{1, 2, 0, 0, 0}));
}

TEST_F(PlacementTest, AFreeMatchKeepsThePhaseGoingAndPulsesAfterFourIdleSeconds) {
    Play(2);
    Deal({"U0", "U1", "U2", "L0"}, {1, 3, 1, 3});
    Touch("U0");
    h.Seconds(0.8);
    EXPECT_FALSE(player()->TilePhaseEnded());
    Velmora::Mahjong* hint = tile("U2");
    EXPECT_EQ(player()->_mahToCTA.Get(), hint);
    h.Seconds(3.9);
    EXPECT_FALSE(Engine::Tweens::IsTweening(hint->GetNode()));
    h.Seconds(0.2);
    EXPECT_TRUE(Engine::Tweens::IsTweening(hint->GetNode()));
    h.Seconds(0.3);
    EXPECT_GT(hint->GetNode()->LocalScale().x, 1.01f);
    // Any placement ends the hint and puts the tile back to its size.
    Touch("U1");
    EXPECT_FALSE(player()->_mahToCTA);
    EXPECT_FALSE(Engine::Tweens::IsTweening(hint->GetNode()));
    EXPECT_NEAR(hint->GetNode()->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(PlacementTest, ATouchedSpecialTileRunsItsEffectAndIsNeverPlaced) {
    Play(1);
    Velmora::Mahjong* special = tile("T1");
    special->tile = Engine::Resources::LoadTemplate("Specials/Spark")->GetComponent<Velmora::SpecialTiles>();
    special->Init();
    Engine::Ref<Engine::Node> node = special->GetNode();
    Touch(special);
    EXPECT_FALSE(node);
    EXPECT_EQ(player()->specialSelection, Velmora::Player::SelectionNormal);
    EXPECT_EQ(ChildCounts(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(map()->GetNode()->Find("SparkFx")) << "the effect stands on the board";
}

} // namespace
