/*
 * Checks how a player is put into one A/B sample and how that sample is asked for afterwards. The
 * sample names are built from the configuration with the version in front, a number from 0 to 1
 * picks one of them, and the pick is stored through the data manager. A run holds on to the sample
 * it has read, so tests set the configuration before the run starts and restart when a newly
 * stored sample has to be seen.
 */
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

#include <cmath>

namespace {

using Velmora::GameUtils::ABTestingManager;
using Velmora::GameUtils::VLManager;

class ABTestingManagerTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        config["ABVersion"] = 3;
        // The spaces around "fast" are there to be trimmed. The control sample is not listed, as
        // the manager puts it first by itself.
        config["ABSamples"] = {" fast ", "slow"};
    }
    ABTestingManager& AB() { return *Root().abTestingManager; }
};

TEST(ABSampleDraw, EachSampleOwnsAnEqualShareOfTheRange) {
    const std::vector<std::string> three = {"3-control", "3-fast", "3-slow"};
    const float third = 1.0f / 3.0f;
    struct Case {
        float r;
        std::vector<std::string> samples;
        std::string drawn;
    };
    // A share includes its lower bound and not its upper one. With three samples, the float just
    // below 1/3 still gives "3-control" and 1/3 itself gives "3-fast". At r = 1 the draw is past
    // the last share and gives the empty string, as it does when there are no samples.
    const Case cases[] = {
        {0.0f, three, "3-control"},
        {0.2f, three, "3-control"},
        {std::nextafter(third, 0.0f), three, "3-control"},
        {third, three, "3-fast"},
        {0.5f, three, "3-fast"},
        {third * 2, three, "3-slow"},
        {0.9f, three, "3-slow"},
        {std::nextafter(1.0f, 0.0f), three, "3-slow"},
        {1.0f, three, ""},
        {0.999f, {"1-control"}, "1-control"},
        {1.0f, {"1-control"}, ""},
        {0.0f, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r << " of " << c.samples.size());
        EXPECT_EQ(ABTestingManager::DrawSample(c.samples, c.r), c.drawn);
    }
}

TEST_F(ABTestingManagerTest, SampleNamesCarryTheVersionAndLoseTheirSpaces) {
    Start();
    EXPECT_EQ(AB().GetABSamples(), (std::vector<std::string>{"3-control", "3-fast", "3-slow"}));
    // Two configured samples and the control make three equal shares.
    EXPECT_FLOAT_EQ(AB().GetABPercent(), 1.0f / 3.0f);
    // With true the name is only trimmed. Without it the version is added too, so "\tslow\n"
    // becomes "3-slow".
    EXPECT_EQ(AB().ConvertSample(" fast ", true), "fast");
    EXPECT_EQ(AB().ConvertSample("\tslow\n"), "3-slow");
}

TEST_F(ABTestingManagerTest, SampleIsDrawnOnceAndKeptAcrossRuns) {
    VLManager::OverrideTestBuild(true); // the sample's log line is a development build's
    Testing::LogCapture log;
    Start();
    harness->Frames(1);
    const std::string drawn = Root().dataManager->GetPlayerSample();
    EXPECT_TRUE(drawn == "3-control" || drawn == "3-fast" || drawn == "3-slow") << drawn;
    EXPECT_TRUE(log.Contains("[AB Testing] : " + drawn));
    // Were the sample drawn again in each run with equal shares, three matches in a row would
    // still come up once in 27 times.
    for (int run = 0; run < 3; ++run) {
        Restart();
        EXPECT_EQ(AB().GetPlayerSample(), drawn);
    }
}

TEST_F(ABTestingManagerTest, WithoutSamplesTheEmptySampleIsStored) {
    config["ABSamples"] = nlohmann::ordered_json::array();
    Start();
    EXPECT_EQ(AB().GetPlayerSample(), "");
    // An empty sample that is stored differs from no sample at all, so the draw counts as made.
    EXPECT_TRUE(Root().dataManager->HasPlayerSample());
    EXPECT_FALSE(AB().IsPlayerSample("control"));
}

TEST_F(ABTestingManagerTest, SampleOfAnOlderVersionMatchesNothingAndIsNotRedrawn) {
    Start();
    Root().dataManager->SetPlayerSample("2-fast");
    EXPECT_FALSE(AB().IsPlayerSample("fast"));
    EXPECT_FALSE(AB().IsPlayerSampleContains("fast"));
    EXPECT_EQ(Root().dataManager->GetPlayerSample(), "2-fast");
}

TEST_F(ABTestingManagerTest, ContainsMatchesPartsOfTheCurrentVersionsSample) {
    // Stored before the run that reads it (the settings window asks for it at start).
    Start();
    Root().dataManager->SetPlayerSample("3-fast");
    Restart();
    // "fa" is a part of "3-fast", which is enough here. IsPlayerSample needs the whole name, once
    // it is trimmed and given its version.
    EXPECT_TRUE(AB().IsPlayerSampleContains("fa"));
    EXPECT_FALSE(AB().IsPlayerSample("fa"));
    EXPECT_TRUE(AB().IsPlayerSample(" fast"));
}

TEST_F(ABTestingManagerTest, ForcedSampleReplacesTheStoredOneInTestBuildsOnly) {
    config["ABForcedSample"] = "slow";
    for (bool testBuild : {true, false}) {
        SCOPED_TRACE(testBuild ? "test build" : "release build");
        VLManager::OverrideTestBuild(testBuild);
        Restart();
        Root().dataManager->SetPlayerSample("3-fast");
        EXPECT_EQ(AB().GetPlayerSample(), testBuild ? "3-slow" : "3-fast");
        // Forcing changes the answer and leaves the entry alone. The forced name is configured
        // without a version, yet the answer is "3-slow".
        EXPECT_EQ(Root().dataManager->GetPlayerSample(), "3-fast");
    }
}

TEST_F(ABTestingManagerTest, AnswersAreKeptForTheRun) {
    Start();
    Root().dataManager->SetPlayerSample("3-fast");
    Restart();
    EXPECT_TRUE(AB().IsPlayerSample("fast"));
    // Under version 4 a new comparison would look for "4-fast" and fail against "3-fast", so a
    // true answer below can only be the held one.
    Root().vlConfig->ABVersion = 4;
    EXPECT_TRUE(AB().IsPlayerSample("fast")) << "the held answer, not a new comparison";
    EXPECT_FALSE(AB().IsPlayerSample("slow"));
    Root().dataManager->SetPlayerSample("3-slow");
    EXPECT_EQ(AB().GetPlayerSample(), "3-fast") << "a sample stored later is not seen by this run";
}

TEST_F(ABTestingManagerTest, SetSampleOfNullRemovesTheStoredSample) {
    Start();
    AB().SetSample("3-fast");
    EXPECT_TRUE(AB().IsSample());
    AB().SetSample(std::nullopt);
    EXPECT_FALSE(AB().IsSample());
}

} // namespace
