/*
 * Checks the stored player data: defaults, switches and volumes, counters, milestone events that
 * go out once, and revenue kept as text. The fixture starts the toolkit and runs one frame before
 * each test, so tests begin after start-up. They act through Data() and go straight to the key
 * store through ADataManager where a raw value has to be planted or inspected. Restart() shows
 * what a later start does with the same store.
 */
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

#include <limits>

namespace {

using Velmora::ADataManager;
using Velmora::GameUtils::VLDataManager;

class VLDataManagerTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        Start();
        // Start-up isn't complete without a frame: the launch count, for one, is raised in the
        // first frame and not in Start().
        harness->Frames(1);
    }
    // Looks the manager up on each call, so it follows the root that exists after a Restart().
    VLDataManager& Data() { return *Root().dataManager; }
};

TEST_F(VLDataManagerTest, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(Data().GetVibration());
    EXPECT_TRUE(Data().GetSoundEffect());
    EXPECT_TRUE(Data().GetSoundMusic());
    EXPECT_EQ(Data().GetSoundEffectVolume(), 1.0f);
    EXPECT_EQ(Data().GetSoundMusicVolume(), 1.0f);
    // The first start stores the system's language (English here).
    EXPECT_EQ(Data().GetLanguage(), "EN");
    EXPECT_EQ(Data().GetPlayerSample(), "");
    EXPECT_EQ(Data().GetAdvertisingId(), "");
    EXPECT_EQ(Data().GetPlayerGameCount(), 0);
    EXPECT_EQ(Data().GetInterstitialsNb(), 0);
    EXPECT_EQ(Data().GetRewardedsNb(), 0);
    EXPECT_FALSE(Data().GetDebugWindowOpened());
    // Revenue that was never stored reads as an empty map, which callers can tell from the nullopt
    // given for unreadable text.
    EXPECT_EQ(Data().GetGannetRevenue(), VLDataManager::Revenue{});
}

TEST_F(VLDataManagerTest, EffectsAreOffWhileTheirVolumeIsZero) {
    Data().SetSoundEffect(true);
    Data().SetSoundEffectVolume(0);
    EXPECT_FALSE(Data().GetSoundEffect());
    // Toggling starts from the effective value, which is false at volume 0, and so stores true.
    // Flipping the stored true would have stored false.
    Data().ToggleSoundEffect();
    EXPECT_TRUE(ADataManager::GetBool(VLDataManager::SOUNDEFFECT, false));

    Data().SetSoundMusicVolume(0);
    EXPECT_TRUE(Data().GetSoundMusic()) << "the music switch ignores the volume";
    Data().ToggleSoundMusic();
    EXPECT_FALSE(Data().GetSoundMusic());
}

TEST_F(VLDataManagerTest, TimestampIsWrittenOnTheFirstStartOnly) {
    const int written = ADataManager::GetInt(VLDataManager::TIMESTAMP, 0);
    EXPECT_NEAR(written, VLDataManager::GetTimestamp(), 5);
    // 1000 is far from the present time, so an overwrite during the restart would be noticed.
    ADataManager::SetInt(VLDataManager::TIMESTAMP, 1000);
    Restart();
    EXPECT_EQ(ADataManager::GetInt(VLDataManager::TIMESTAMP, 0), 1000);
    // The tolerance allows for the clock moving on between the two readings.
    EXPECT_NEAR(Data().GetDiffTimestamp(), VLDataManager::GetTimestamp() - 1000, 1);
}

TEST_F(VLDataManagerTest, StoredCountersNeverWrapAndANegativeOneIsRepaired) {
    constexpr int highest = std::numeric_limits<int>::max();
    // Each counter is planted at the highest int, where one more step would overflow if the
    // increment didn't hold it there.
    for (auto key : {VLDataManager::PLAYER_LAUNCH_COUNT, VLDataManager::PLAYER_GAME_COUNT,
                     VLDataManager::INTERSTITIALS_NB, VLDataManager::REWARDEDS_NB})
        ADataManager::SetInt(key, highest);
    Data().IncrementPlayerLaunchCount();
    Data().IncrementPlayerGameCount();
    Data().IncrementInterstitialsNb();
    Data().IncrementRewardedsNb();
    EXPECT_EQ(Data().GetPlayerLaunchCount(), highest);
    EXPECT_EQ(Data().GetPlayerGameCount(), highest);
    EXPECT_EQ(Data().GetInterstitialsNb(), highest);
    EXPECT_EQ(Data().GetRewardedsNb(), highest);

    // A negative count reads as 0 and the increment builds on that, giving 1 and not -4.
    ADataManager::SetInt(VLDataManager::INTERSTITIALS_NB, -5);
    EXPECT_EQ(Data().GetInterstitialsNb(), 0);
    Data().IncrementInterstitialsNb();
    EXPECT_EQ(Data().GetInterstitialsNb(), 1);

    // The present time minus the lowest int is more than an int can hold, so the result stops at
    // the highest one.
    ADataManager::SetInt(VLDataManager::TIMESTAMP, std::numeric_limits<int>::min());
    EXPECT_EQ(Data().GetDiffTimestamp(), highest) << "the difference saturates";
}

TEST_F(VLDataManagerTest, WatchedAdvertisementMilestonesAreSentOnceEvenAfterAReset) {
    auto& mmp = AddRecordingMmp();
    for (int i = 0; i < 7; ++i)
        Data().IncrementRewardedsNb();
    // With the count back at 0, the second round passes 2, 5 and 7 again. The sent marks are kept
    // apart from the count, so these events must not repeat.
    ADataManager::SetInt(VLDataManager::REWARDEDS_NB, 0);
    for (int i = 0; i < 7; ++i)
        Data().IncrementRewardedsNb();
    // Twenty-one steps pass 10, 15 and 20 and end one beyond the last.
    for (int i = 0; i < 21; ++i)
        Data().IncrementInterstitialsNb();

    EXPECT_EQ(Data().GetRewardedsNb(), 7);
    EXPECT_EQ(Data().GetInterstitialsNb(), 21);
    const std::vector<std::string> expected = {"2_rewardeds_watched",      "5_rewardeds_watched",
                                               "7_rewardeds_watched",      "10_interstitials_watched",
                                               "15_interstitials_watched", "20_interstitials_watched"};
    EXPECT_EQ(mmp.events, expected);
    // Analytics gets the same milestones in the same order with the prefix vl_. Comparing the
    // whole list also shows that no other event was sent.
    std::vector<std::string> analytics;
    for (const auto& name : expected)
        analytics.push_back("vl_" + name);
    EXPECT_EQ(EventNames(), analytics);
    EXPECT_TRUE(Data().IsMmpEventSent("5_rewardeds_watched"));
}

TEST_F(VLDataManagerTest, LevelMilestonesNeedAWinOnAMilestoneLevel) {
    struct Case {
        int level;
        bool win;
        bool milestone;
    };
    // Level 10 is lost before it is won, which shows that a loss neither sends the milestone nor
    // uses it up. Levels 11 and 501 are won but have no milestone.
    const Case cases[] = {{10, false, false}, {10, true, true},  {11, true, false},
                          {3, true, true},    {500, true, true}, {501, true, false}};
    int finished = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.win ? " won" : " lost"));
        const std::string event = "vl_" + std::to_string(c.level) + "_level_reached";
        Data().IncrementLevelPlayed(c.level, c.win);
        // The finished event goes out for wins and losses alike, so the expected count rises with
        // each row.
        EXPECT_EQ(EventCount("vl_level_finished"), ++finished);
        EXPECT_EQ(EventCount(event), c.milestone ? 1 : 0);
    }
}

TEST_F(VLDataManagerTest, MilestoneWithNoAttributionServiceIsStillMarkedSent) {
    Data().IncrementLevelPlayed(5, true);
    EXPECT_TRUE(Data().IsMmpEventSent("5_level_reached"));
    auto& mmp = AddRecordingMmp();
    // The mark was set although no service received the event, so a service added later gets
    // nothing for a repeated win.
    Data().IncrementLevelPlayed(5, true);
    EXPECT_TRUE(mmp.events.empty());
}

TEST_F(VLDataManagerTest, SampleAndLanguageKeys) {
    Data().SetPlayerSample("1-fast");
    EXPECT_TRUE(Data().HasPlayerSample());
    Data().DeletePlayerSample();
    EXPECT_FALSE(Data().HasPlayerSample());
    EXPECT_EQ(Data().GetPlayerSample(), "");
    Data().SetLanguage("FR");
    EXPECT_TRUE(Data().HasLanguage());
    EXPECT_EQ(Data().GetLanguage(), "FR");
}

TEST_F(VLDataManagerTest, RevenueIsStoredAsOneJsonObjectAndUnreadableTextIsKept) {
    // Both amounts are exact in binary, so the text and the values read back can be compared
    // without a tolerance.
    Data().SetGannetRevenue({{"interstitial", 0.25}, {"rewarded", 1.5}});
    EXPECT_EQ(ADataManager::GetString(VLDataManager::GANNET_REVENUE, ""),
              R"({"interstitial":0.25,"rewarded":1.5})");
    EXPECT_EQ(Data().GetGannetRevenue(), (VLDataManager::Revenue{{"interstitial", 0.25}, {"rewarded", 1.5}}));

    // Reading must not replace the damaged text, so the same string is checked again after the
    // failed read.
    ADataManager::SetString(VLDataManager::GANNET_REVENUE, "{broken");
    Testing::LogCapture log;
    EXPECT_EQ(Data().GetGannetRevenue(), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(ADataManager::GetString(VLDataManager::GANNET_REVENUE, ""), "{broken");
}

} // namespace
