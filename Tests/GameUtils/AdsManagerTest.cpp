#include "GameUtils/Scripts/AdsManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

namespace {

using Velmora::GameUtils::AdsManager;

class AdsManagerTest : public ToolkitTest::ToolkitFixture {
protected:
    AdsManager& Ads() { return *Root().adsManager; }
};

TEST_F(AdsManagerTest, WithoutAnyAdvertisementUnitTheConfigurationWarningIsLogged) {
    Testing::LogCapture logs;
    Start();
    ASSERT_TRUE(Root().adsManager);
    EXPECT_TRUE(logs.Contains("[GameUtils][CONFIG][Ads] not init"));
    EXPECT_FALSE(logs.Contains("no mediation service"));
}

TEST_F(AdsManagerTest, AUnitWithoutAMediationServiceSaysNoAdvertisementWillShow) {
    config["AndroidRewarded"] = "rewarded-unit";
    Testing::LogCapture logs;
    Start();
    EXPECT_FALSE(logs.Contains("[Ads] not init"));
    EXPECT_TRUE(logs.Contains("[GameUtils - Ads] no mediation service"));
}

TEST_F(AdsManagerTest, AnInterstitialRequestRunsItsActionAtOnceEveryTime) {
    Start();
    harness->Frames(1);
    int runs = 0;
    for (int request = 1; request <= 3; ++request) {
        EXPECT_FALSE(Ads().ShowInterstitial([&runs] { ++runs; }, -1.0f, false));
        EXPECT_EQ(runs, request) << "before the request returns";
    }
    EXPECT_FALSE(Ads().ShowInterstitial(nullptr, 0.0f, true));
    EXPECT_FALSE(Ads().ShowInterstitial());
    harness->Seconds(2);
    EXPECT_EQ(runs, 3) << "nothing runs later";
}

TEST_F(AdsManagerTest, ARewardedRequestGetsFalseBeforeItReturns) {
    Start();
    harness->Frames(1);
    std::vector<bool> results;
    EXPECT_FALSE(Ads().ShowRewarded([&results](bool rewarded) { results.push_back(rewarded); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Ads().ShowRewarded([&results](bool rewarded) { results.push_back(rewarded); }));
    harness->Seconds(2);
    EXPECT_EQ(results, (std::vector<bool>{false, false})) << "one answer per request, none later";
}

TEST_F(AdsManagerTest, ARewardedRequestWithoutACallbackIsAnError) {
    Start();
    Testing::LogCapture logs;
    EXPECT_FALSE(Ads().ShowRewarded(nullptr));
    EXPECT_TRUE(logs.Contains("[GameUtils - Ads] ShowRewarded needs a callback"));
}

} // namespace
