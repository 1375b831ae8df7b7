#include "App/Drivers/Autoplay.h"
#include "Tests/Game/Bonuses/BonusScene.h"

#include <gtest/gtest.h>

namespace {

// A level whose enemy team is strong enough for the automatic player to call the legendary.
constexpr int StrongLevel = 20;

class AutoplayBonusesTest : public Testing::BonusScene {
protected:
    Velmora::App::Autoplay::LevelResult PlayOneLevel(bool bonuses) {
        for (const char* key : {"BonusEvolve", "BonusSwitch", "BonusLegendary", "BonusDestroy"}) {
            Velmora::ADataManager::SetInt(key, 1);
            Velmora::ADataManager::SetBool(std::string("FirstStart") + key, true);
        }
        Start(StrongLevel);
        Velmora::App::Autoplay autoplay(h.world, 1, 0, bonuses);
        for (int frame = 0; frame < 60 * 600 && autoplay.Step(); ++frame)
            h.Frames(1);
        EXPECT_EQ(autoplay.Results().size(), 1u);
        return autoplay.Results().empty() ? Velmora::App::Autoplay::LevelResult{} : autoplay.Results()[0];
    }
};

TEST_F(AutoplayBonusesTest, CallsTheLegendaryAgainstAStrongTeamThroughTheBar) {
    auto result = PlayOneLevel(true);
    EXPECT_NE(result.ending, "stuck");
    EXPECT_GE(result.bonusesUsed, 1);
    EXPECT_EQ(Count("BonusLegendary"), 0) << "its one use went on the strong team";
}

TEST_F(AutoplayBonusesTest, LeavesTheBonusesAloneWhenToldTo) {
    auto result = PlayOneLevel(false);
    EXPECT_EQ(result.bonusesUsed, 0);
    for (const char* key : {"BonusEvolve", "BonusSwitch", "BonusLegendary", "BonusDestroy"})
        EXPECT_EQ(Count(key), 1) << key;
}

} // namespace
