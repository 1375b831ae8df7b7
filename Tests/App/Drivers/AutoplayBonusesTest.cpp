#include "App/Drivers/Autoplay.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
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

// A long session makes no more sound channels than its first levels did, apart from effects
// heard for the first time: every board's closing pops share one. A channel per board would add
// one a level.
TEST_F(AutoplayBonusesTest, LevelAfterLevelAddsNoSoundChannels) {
    constexpr size_t Levels = 6;
    Start(StrongLevel);
    auto* sound = toolkit()->soundManager.Get();
    ASSERT_NE(sound, nullptr);
    std::vector<size_t> channels;
    Velmora::App::Autoplay autoplay(h.world, static_cast<int>(Levels), 0, false);
    for (int frame = 0; frame < 60 * 600 * static_cast<int>(Levels) && autoplay.Step(); ++frame) {
        h.Frames(1);
        if (autoplay.Results().size() > channels.size()) channels.push_back(sound->EffectChannelCount());
    }
    ASSERT_EQ(channels.size(), Levels);
    EXPECT_LT(channels[Levels - 1] - channels[1], Levels - 2)
        << "channels after the second level " << channels[1] << ", after the last " << channels[Levels - 1];
}

} // namespace
