/*
 * Drives the team screen as a player would: open it, pick a slot, touch a kind, close it. Changes
 * are read back from the data store, so the first test checks what was saved as well as what is
 * shown; the second goes the other way, from stored ids to the loaded team. Values that a launch
 * should load must be stored before Start.
 */
#include "Src/Scripts/TeamScreen.h"
#include "Src/Scripts/BMonsterChoice.h"
#include "Src/Scripts/BMonsterTeam.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/Bonuses/BonusScene.h"

#include <gtest/gtest.h>

namespace {

class TeamScreenTest : public Testing::BonusScene {
protected:
    Velmora::TeamScreen* FindTeam() const {
        for (auto* root : h.world.RootNodes())
            if (auto* t = root->GetComponentInChildren<Velmora::TeamScreen>(true)) return t;
        return nullptr;
    }
    // Choices are found by node name, such as Kind5; null when none matches.
    Velmora::BMonsterChoice* ChoiceOf(int id) const {
        for (const auto& c : FindTeam()->choices)
            if (c && c->GetNode()->Name() == "Kind" + std::to_string(id)) return c.Get();
        return nullptr;
    }
    std::vector<int> StoredTeam() const {
        std::vector<int> ids;
        // The default of -1 makes a slot that was never stored stand out in the comparison.
        for (size_t i = 0; i < player()->team.size(); ++i)
            ids.push_back(Velmora::ADataManager::GetInt("Monster" + std::to_string(i), -1));
        return ids;
    }
};

TEST_F(TeamScreenTest, OpensFromHomeChangesASlotWithAMetKindAndStoresTheTeam) {
    Start();
    Velmora::TeamScreen* team = FindTeam();
    ASSERT_TRUE(team);
    EXPECT_EQ(StoredTeam(), (std::vector<int>{1, 4, 7})) << "the first launch seeds the scene's team";
    EXPECT_FALSE(Active(team->panel.Get()));
    Touch(team->bOpen.Get());
    ASSERT_TRUE(Active(team->panel.Get()));
    h.Frames(1);
    for (size_t i = 0; i < team->slots.size(); ++i) {
        EXPECT_EQ(team->slots[i]->img->sprite, player()->team[i]->monsterIcon) << i;
        EXPECT_EQ(Active(team->slots[i]->selector.Get()), i == 0) << "the first slot is picked";
    }

    // Kind 5 has not been met: it cannot join and the screen says why.
    Touch(ChoiceOf(5)->button());
    EXPECT_EQ(StoredTeam(), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(LastNotice(), "NotMetYet");

    // Written straight to the store while the screen is already open, so the screen must notice a
    // kind met after it was opened.
    Velmora::ADataManager::SetBool(Velmora::StoreKeys::Collected(5), true);
    Touch(team->slots[1]->bSelect.Get());
    h.Frames(1);
    EXPECT_TRUE(Active(team->slots[1]->selector.Get()));
    EXPECT_FALSE(Active(team->slots[0]->selector.Get()));
    Touch(ChoiceOf(5)->button());
    EXPECT_EQ(StoredTeam(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(team->slots[1]->img->sprite, Kind(5)->monsterIcon);
    EXPECT_EQ(team->Picked(), 2u) << "the next slot is picked";

    // A kind already in the team trades places with the picked slot's.
    Touch(ChoiceOf(1)->button());
    // Slot 2 is picked and holds 7, while kind 1 sits in slot 0, so {1, 5, 7} becomes {7, 5, 1}
    // and no kind appears twice.
    EXPECT_EQ(StoredTeam(), (std::vector<int>{7, 5, 1}));

    Touch(team->bClose.Get());
    EXPECT_FALSE(Active(team->panel.Get()));
}

TEST_F(TeamScreenTest, TheStoredTeamIsWhatTheNextLaunchLoads) {
    // With this set, the launch keeps the ids stored below and doesn't seed the scene's 1, 4, 7
    // over them.
    Velmora::ADataManager::SetBool("FirstTeamSet", true);
    for (int i : {0, 1, 2})
        Velmora::ADataManager::SetInt("Monster" + std::to_string(i), std::vector<int>{10, 13, 56}[i]);
    Start();
    ASSERT_EQ(player()->team.size(), 3u);
    EXPECT_EQ(player()->team[0].Get(), Kind(10));
    EXPECT_EQ(player()->team[2].Get(), Kind(56));
    Touch(FindTeam()->bOpen.Get());
    h.Frames(1);
    EXPECT_EQ(FindTeam()->slots[1]->img->sprite, Kind(13)->monsterIcon);
    // Neither the launch nor opening the screen may rewrite the stored team.
    EXPECT_EQ(StoredTeam(), (std::vector<int>{10, 13, 56}));
}

} // namespace
