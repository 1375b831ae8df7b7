/*
 * Checks how a Player fills its team at launch, writes it back and resets itself. The store
 * decides the path: without FirstTeamSet the scene's team is saved and its kinds are marked as
 * met, and with it the ids under Monster0, Monster1 and so on replace the scene's team. A test
 * therefore has to write its stored values before it calls Launch, since loading happens there.
 */
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/GameScene.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Velmora::ADataManager;
using Velmora::Monster;
using Velmora::Player;
namespace StoreKeys = Velmora::StoreKeys;

class SavedTeamTest : public Testing::GameScene {
protected:
    // A player's side whose scene team is the given kinds, created (and so loaded) now.
    Player* Launch(const std::vector<int>& sceneTeam) {
        // Team and places are filled in while the node is still outside the world, because
        // adopting it starts the player and loads the team.
        auto node = std::make_unique<Engine::Node>("Player");
        Player* p = node->AddComponent<Player>();
        for (int id : sceneTeam)
            p->team.emplace_back(Kind(id));
        node->CreateChild("Place0");
        p->places.emplace_back(node->Child(0));
        h.world.Adopt(std::move(node));
        // The world owns the node now; the pointer stays usable because moving the unique_ptr does
        // not move the node.
        return p;
    }
    static std::vector<int> Ids(const Player* p) {
        std::vector<int> out;
        for (const auto& m : p->team)
            out.push_back(m ? m->id : -1);
        return out;
    }
};

TEST_F(SavedTeamTest, FirstLaunchSeedsTheTeamAndMarksItsKindsMet) {
    Player* p = Launch({3, 1});
    EXPECT_TRUE(ADataManager::GetBool("FirstTeamSet", false));
    EXPECT_TRUE(ADataManager::GetBool(StoreKeys::Collected(3), false));
    EXPECT_TRUE(ADataManager::GetBool(StoreKeys::Collected(1), false));
    EXPECT_FALSE(ADataManager::GetBool(StoreKeys::Collected(2), false));
    EXPECT_EQ(ADataManager::GetInt("Monster0", -1), 3);
    EXPECT_EQ(ADataManager::GetInt("Monster1", -1), 1);
    EXPECT_EQ(Ids(p), (std::vector<int>{3, 1}));
}

TEST_F(SavedTeamTest, LaterLaunchesRebuildTheStoredTeamWhateverTheScene) {
    // Set before launching, so the scene's two kinds of id 1 are ignored in favour of the stored 2
    // and 3.
    ADataManager::SetBool("FirstTeamSet", true);
    ADataManager::SetInt("Monster0", 2);
    ADataManager::SetInt("Monster1", 3);
    Player* p = Launch({1, 1});
    EXPECT_EQ(Ids(p), (std::vector<int>{2, 3}));
    EXPECT_EQ(p->team[0].Get(), Kind(2)) << "the slot holds the template itself";
    EXPECT_FALSE(ADataManager::GetBool(StoreKeys::Collected(2), false))
        << "only the first launch marks kinds met";
}

TEST_F(SavedTeamTest, AStoredIdWithoutATemplateLeavesItsSlotEmptyAndIsKept) {
    ADataManager::SetBool("FirstTeamSet", true);
    ADataManager::SetInt("Monster0", 99);
    ADataManager::SetInt("Monster1", 1);
    Testing::LogCapture log;
    Player* p = Launch({3, 3, 3}); // slot 2 has nothing stored: id 0, and there is no Monster0
    // The team keeps the scene's three slots: 99 has no template, 1 loads, and the third has no
    // stored id.
    EXPECT_EQ(Ids(p), (std::vector<int>{-1, 1, -1}));
    EXPECT_TRUE(log.Contains("Monsters/Monster99"));
    EXPECT_TRUE(log.Contains("Monsters/Monster0"));
    // Slot 0 is empty in memory, yet saving must not overwrite its stored 99.
    p->SaveTeam();
    EXPECT_EQ(ADataManager::GetInt("Monster0", -1), 99);
    EXPECT_EQ(ADataManager::GetInt("Monster1", -1), 1);
}

TEST_F(SavedTeamTest, ResetEmptiesThePlacesTheFightingTeamAndTheSelection) {
    Player* p = Launch({1});
    Engine::Node* place = p->places[0].Get();
    Monster* standing = h.world.Instantiate(*Kind(3), place);
    // A plain node with no monster on it, so clearing a place has to cover more than dinosaurs.
    place->CreateChild("waiting tile");
    p->playerTeam.emplace_back(standing);
    p->specialSelection = Player::SelectionSwitch;
    // An empty reference, which Reset must get through while it clears the selection.
    p->mahSpecialSelections.emplace_back(nullptr);
    p->Reset();
    // Destroyed nodes leave their parent when the frame ends, so the child count is read after
    // one.
    h.Frames(1);
    EXPECT_EQ(place->ChildCount(), 0u);
    EXPECT_TRUE(p->playerTeam.empty());
    EXPECT_TRUE(p->mahSpecialSelections.empty());
    EXPECT_EQ(p->specialSelection, Player::SelectionNormal);
}

} // namespace
