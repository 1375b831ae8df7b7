/*
 * Drives an advertisement manager against a scripted mediation service that records the calls it
 * gets and reports events when a test tells it to. A test edits config before the start, starts
 * the tool kit, makes requests and fires service events, then checks callbacks, recorded calls,
 * logs and stored data. Events reach the manager only when a frame runs, so a test that fires on
 * the service directly has to step the harness before it looks at the outcome. Countdowns and
 * retries are checked by stepping simulated seconds to just before and just after the limit.
 */
#include "Engine/UI/Image.h"
#include "Tests/GameUtils/AdsFixture.h"

namespace {

using namespace AdsTest;
using Velmora::GameUtils::BooleanOverride;

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, WithoutAnyAdvertisementUnitNothingStartsAndEveryRequestGoesOnAtOnce) {
    // All three unit ids must be empty for this case; the manager then creates no service, which
    // is why service stays null below.
    config["AndroidInterstitial"] = config["AndroidRewarded"] = config["AndroidBanner"] = "";
    Testing::LogCapture logs;
    Start();
    harness->Frames(2);
    EXPECT_TRUE(logs.Contains("[GameUtils][CONFIG][Ads] not init"));
    EXPECT_EQ(service, nullptr) << "no service call at all";
    int ran = 0;
    std::vector<bool> results;
    // Two rounds, because the first interstitial request of a run is refused even with
    // advertisements configured; the second round shows that here the refusal has nothing to do
    // with that rule.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Ads().ShowInterstitial([&ran] { ++ran; }));
        EXPECT_FALSE(Ads().ShowRewarded([&results](bool r) { results.push_back(r); }));
    }
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(results, (std::vector<bool>{false, false})) << "answered before returning";
    Ads().HideBanner(false);
    EXPECT_TRUE(logs.Contains("[GameUtils][CONFIG][Ads] not init"));
    harness->Seconds(2);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(results.size(), 2u) << "nothing more later";
}

TEST_F(AdsManagerTest, AMediationServiceNotInThisBuildIsReported) {
    config["AdsMediation"] = "elsewhere";
    Testing::LogCapture logs;
    Start();
    EXPECT_TRUE(logs.Contains("[GameUtils - Ads] no mediation service \"elsewhere\" in this build"));
    // An unknown mediation name and missing unit ids are separate failures with separate messages,
    // so a log tells which setting to look at.
    EXPECT_FALSE(logs.Contains("[Ads] not init"));
}

TEST_F(AdsManagerTest, TheServiceStartsWithTheDeviceKeyAndItsLogSwitch) {
    config["activeLogs"] = 4;
    Start();
    ASSERT_TRUE(service);
    // The whole call list is compared, so order and completeness both count: the user id and the
    // log settings go in before "initialize", and no load or banner call may come before the
    // service has answered.
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"user id " + Root().vlConfig->deviceKey(), "verbose on",
                                        "extra disable_all_logs=false", "initialize"}));
    EXPECT_FALSE(Ads().IsRewardedAdReady()) << "nothing is set up before the service is initialised";
    // The service's answer to "initialize" is handled in these frames, and it triggers exactly one
    // load for each full-screen format and the creation of the banner.
    harness->Frames(2);
    EXPECT_EQ(service->CallCount("load INTER inter-unit"), 1);
    EXPECT_EQ(service->CallCount("load REWARDED rewarded-unit"), 1);
    EXPECT_EQ(service->CallCount("create banner banner-unit"), 1);
    EXPECT_EQ(service->CallCount("banner placement banner-unit MY_BANNER_PLACEMENT"), 1);
    EXPECT_EQ(service->CallCount("show banner banner-unit"), 1);
    EXPECT_TRUE(Ads().iBanner->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(Root().mmpManager->IsInit()) << "the attribution services start with the mediation service";
}

TEST_F(AdsManagerTest, ServiceCallbacksArriveInALaterFrameThanTheirCause) {
    StartReady();
    std::vector<bool> results;
    ASSERT_TRUE(Ads().ShowRewarded([&results](bool r) { results.push_back(r); }));
    service->Fire(AdFormat::Rewarded, Event::Displayed);
    service->Fire(AdFormat::Rewarded, Event::Hidden);
    EXPECT_FALSE(Ads()._rewardedVisible) << "nothing inside the call";
    EXPECT_TRUE(results.empty());
    // A single frame delivers both queued events. The result is false because Hidden arrived
    // without a RewardReceived before it.
    harness->Frames(1);
    EXPECT_EQ(results, std::vector<bool>{false}) << "both in the next frame, in order";
}

TEST_F(AdsManagerTest, TheFirstInterstitialRequestOfARunShowsNothingTheSecondShows) {
    StartReady();
    int ran = 0;
    // A refused request still runs its callback before returning, so the game can put its next
    // step in the callback without looking at the return value.
    EXPECT_FALSE(Ads().ShowInterstitial([&ran] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(service->CallCount("show INTER inter-unit"), 0);
    EXPECT_TRUE(Ads().ShowInterstitial([&ran] { ++ran; }));
    EXPECT_EQ(ran, 1) << "runs after the advertisement closes";
    EXPECT_EQ(service->CallCount("show INTER inter-unit"), 1);
    EXPECT_FALSE(Ads().iInterstitial->ActiveInHierarchy()) << "no overlay with delay -1";
}

TEST_F(AdsManagerTest, ANewPlayersFirstGamesShowNoInterstitialUnlessTheDelayIsIgnored) {
    config["interstitialAfterGames"] = 3;
    StartReady();
    // With the gate open, the number of games is the rule left to refuse the request.
    OpenInterstitialGate();
    // The check comes before the increment, so the counts 0, 1 and 2 are refused. The third
    // increment makes the count equal to the configured 3, and that is already enough.
    for (int games = 0; games < 3; ++games) {
        EXPECT_FALSE(Ads().IsInterstitialAdReady()) << games << " games";
        EXPECT_TRUE(Ads().IsInterstitialAdReady(true)) << "the debug screen's ignoreDelay still shows one";
        Root().dataManager->IncrementPlayerGameCount();
    }
    EXPECT_TRUE(Ads().IsInterstitialAdReady()) << "from the third game started";
}

TEST_F(AdsManagerTest, TheCountdownRunsOnRealTimeAndRestartsWhenAnInterstitialCloses) {
    config["InterstitialInterval"] = 20;
    StartReady();
    OpenInterstitialGate();
    // A stopped time scale separates the two clocks: a countdown fed by game time would still read
    // 20 after the ten seconds below.
    harness->world.SetTimeScale(0);
    harness->Seconds(10);
    EXPECT_NEAR(Ads().delayInterstitial(), 10, 0.1) << "game time stopped, the countdown runs on";
    EXPECT_FALSE(Ads().IsInterstitialAdReady());
    EXPECT_TRUE(Ads().IsInterstitialAdReady(true));
    // Together with the first ten seconds this makes 20.1 s, just past the interval of 20.
    harness->Seconds(10.1);
    ASSERT_TRUE(Ads().ShowInterstitial([] {}));
    Fire(AdFormat::Interstitial, {Event::Displayed});
    // Five seconds on screen tell a restart at the close from one at the display: counted from the
    // display, the countdown would read 15 after Hidden instead of 20.
    harness->Seconds(5);
    Fire(AdFormat::Interstitial, {Event::Hidden});
    EXPECT_NEAR(Ads().delayInterstitial(), 20, 0.1) << "the full interval again from the close";
}

TEST_F(AdsManagerTest, AFirstLaunchWaitsTheFirstInterstitialDelayThenTheInterval) {
    config["useCustomFirstInterDelay"] = true;
    StartReady();
    OpenInterstitialGate();
    EXPECT_TRUE(Ads().ShouldUseFirstInterDelay());
    EXPECT_FLOAT_EQ(Ads().GetInterstitialDelay(), 300);
    // One second short of the 300 s first delay; the next step brings the total to 300.1 s.
    harness->Seconds(299);
    EXPECT_FALSE(Ads().IsInterstitialAdReady());
    harness->Seconds(1.1);
    ASSERT_TRUE(Ads().ShowInterstitial([] {}));
    Fire(AdFormat::Interstitial, {Event::Displayed});
    Fire(AdFormat::Interstitial, {Event::Hidden});
    EXPECT_FALSE(Ads().ShouldUseFirstInterDelay()) << "an interstitial was watched";
    // Once an interstitial has been watched the ordinary interval applies, which is 0 here, so the
    // countdown has nothing left to run.
    EXPECT_NEAR(Ads().delayInterstitial(), 0, 0.1) << "the configured interval of this fixture";
}

TEST_F(AdsManagerTest, ANegativeIntervalTurnsInterstitialsOff) {
    config["InterstitialInterval"] = -1;
    StartReady();
    // Three requests, because the first one of a run is refused in any case; only the later ones
    // show that the negative interval is what refuses them. Each caller still gets its callback at
    // once.
    for (int i = 0; i < 3; ++i) {
        int ran = 0;
        EXPECT_FALSE(Ads().ShowInterstitial([&ran] { ++ran; }));
        EXPECT_EQ(ran, 1);
    }
    // Interstitials are not even loaded, so turning them off also saves the requests to the
    // service.
    EXPECT_EQ(service->CallCount("load INTER inter-unit"), 0);
}

TEST_F(AdsManagerTest, TheOverlayAndTheShowFollowTheDelay) {
    StartReady();
    OpenInterstitialGate();
    // A delay of 0 differs from the default of -1: both show at once, but 0 also puts up the
    // overlay.
    ASSERT_TRUE(Ads().ShowInterstitial([] {}, 0.0f, false));
    EXPECT_TRUE(Ads().iInterstitial->ActiveInHierarchy());
    EXPECT_EQ(service->CallCount("show INTER inter-unit"), 1) << "at once";
    Fire(AdFormat::Interstitial, {Event::Displayed});
    Fire(AdFormat::Interstitial, {Event::Hidden});
    EXPECT_FALSE(Ads().iInterstitial->ActiveInHierarchy());

    // The second request can follow directly because this fixture's interval is 0. Its overlay
    // appears at once while the show itself waits.
    ASSERT_TRUE(Ads().ShowInterstitial([] {}, 1.5f, false));
    EXPECT_TRUE(Ads().iInterstitial->ActiveInHierarchy());
    // At 1.4 s the count is still the 1 left by the first show; 0.2 s more passes the 1.5 s delay
    // and makes it 2.
    harness->Seconds(1.4);
    EXPECT_EQ(service->CallCount("show INTER inter-unit"), 1);
    harness->Seconds(0.2);
    EXPECT_EQ(service->CallCount("show INTER inter-unit"), 2) << "1.5 s later";
}

TEST_F(AdsManagerTest, NoFillAnswersTheRewardedCallerAtOnceAndLoadFailuresRetryAfterTwoSeconds) {
    StartReady();
    // The service now reports that it has no rewarded advertisement, so the request can't start
    // and the caller is told false before ShowRewarded returns.
    service->Ready(AdFormat::Rewarded) = false;
    std::vector<bool> results;
    EXPECT_FALSE(Ads().ShowRewarded([&results](bool r) { results.push_back(r); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    Fire(AdFormat::Rewarded, {Event::LoadFailed});
    // The failed load is tried again after 2 s: at 1.9 s there is only the load from the start, at
    // 2.1 s there are two.
    harness->Seconds(1.9);
    EXPECT_EQ(service->CallCount("load REWARDED rewarded-unit"), 1);
    harness->Seconds(0.2);
    EXPECT_EQ(service->CallCount("load REWARDED rewarded-unit"), 2);
}

TEST_F(AdsManagerTest, ASecondFullScreenRequestWhileOneIsPendingGoesOnAtOnce) {
    StartReady();
    // Opening the gate matters for the interstitial further down: without it the first-request
    // rule could refuse it, and the test would not show that the pending rewarded does.
    OpenInterstitialGate();
    std::vector<bool> first, second;
    ASSERT_TRUE(Ads().ShowRewarded([&first](bool r) { first.push_back(r); }));
    // The first request blocks others from the moment it is accepted, although the service has not
    // reported Displayed yet.
    EXPECT_FALSE(Ads().ShowRewarded([&second](bool r) { second.push_back(r); }));
    int ran = 0;
    EXPECT_FALSE(Ads().ShowInterstitial([&ran] { ++ran; }));
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(ran, 1);
    Fire(AdFormat::Rewarded, {Event::Displayed});
    // The reward comes before Hidden, so the first caller gets true; the refused requests have not
    // replaced its callback.
    Fire(AdFormat::Rewarded, {Event::RewardReceived, Event::Hidden});
    EXPECT_EQ(first, std::vector<bool>{true}) << "the first caller keeps its answer";
}

TEST_F(AdsManagerTest, WithoutPauseGameDuringAdTimeIsNotTouched) {
    config["PauseGameDuringAd"] = false;
    StartReady();
    harness->world.SetTimeScale(0.5f);
    ASSERT_TRUE(Ads().ShowRewarded([](bool) {}));
    Fire(AdFormat::Rewarded, {Event::Displayed});
    EXPECT_FLOAT_EQ(harness->world.TimeScale(), 0.5f);
    // The game changes its time scale while the advertisement is on screen. Putting back a scale
    // saved at the display would give 0.5 instead of 2, so the check after Hidden shows that
    // nothing was saved or restored.
    harness->world.SetTimeScale(2);
    Fire(AdFormat::Rewarded, {Event::Hidden});
    EXPECT_FLOAT_EQ(harness->world.TimeScale(), 2);
}

TEST_F(AdsManagerTest, ClosingARewardedRestartsTheCountdownOnlyWhenTheRuleSaysSo) {
    config["InterstitialInterval"] = 20;
    // Goes through all six pairs of configuration and override, each in a run of its own so that
    // the countdown starts afresh.
    for (bool configured : {false, true})
        for (BooleanOverride o :
             {BooleanOverride::NoOverride, BooleanOverride::True, BooleanOverride::False}) {
            SCOPED_TRACE(std::to_string(configured) + " " + std::to_string(static_cast<int>(o)));
            config["rewardedResetDelay"] = configured;
            Restart();
            harness->Frames(2);
            // Set again after each Restart, since ShowRewarded answers false at once while the
            // service has no advertisement.
            service->Ready(AdFormat::Rewarded) = true;
            Ads().rewardedResetDelayOverride = o;
            // Uses up 15 of the 20 seconds, so the countdown reads 5 if closing the rewarded
            // leaves it alone and 20 if it restarts it.
            harness->Seconds(15);
            ASSERT_TRUE(Ads().ShowRewarded([](bool) {}));
            Fire(AdFormat::Rewarded, {Event::Displayed});
            Fire(AdFormat::Rewarded, {Event::Hidden});
            // An override decides on its own and NoOverride leaves it to the configuration.
            // Configured true restarts except with False; configured false restarts only with
            // True.
            const bool resets = configured ? o != BooleanOverride::False : o == BooleanOverride::True;
            EXPECT_NEAR(Ads().delayInterstitial(), resets ? 20 : 5, 0.2);
        }
}

TEST_F(AdsManagerTest, SmallRevenuesAreCarriedOverUntilTheyReachTheThresholdAcrossRestarts) {
    StartReady();
    ASSERT_TRUE(Ads().ShowRewarded([](bool) {}));
    Fire(AdFormat::Rewarded, {Event::RevenuePaid}, 0.00004);
    // Two payments make 0.00008, still under the threshold, so no event goes out and the sum is
    // stored instead.
    Fire(AdFormat::Rewarded, {Event::RevenuePaid}, 0.00004);
    EXPECT_EQ(EventCount("ad_impression"), 0);
    auto stored = Root().dataManager->GetGannetRevenue();
    ASSERT_TRUE(stored);
    // The key joins format, network and country, so revenue adds up separately for each
    // combination.
    ASSERT_EQ(stored->count("REWARDEDScriptedNetworkFR"), 1u) << "format, network and country";
    EXPECT_NEAR(stored->at("REWARDEDScriptedNetworkFR"), 0.00008, 1e-12);
    EXPECT_EQ(Root().analyticsManager->GetSession().ads_rewarded.size(), 2u)
        << "every impression reaches the session";

    // The new run has to pick up the stored 0.00008; a sum held only in memory would be lost here
    // and the next payment would stay below the threshold.
    Restart();
    harness->Frames(2);
    service->Fire(AdFormat::Rewarded, Event::RevenuePaid, 0.00004);
    harness->Frames(1);
    auto events = Events();
    ASSERT_EQ(EventCount("ad_impression"), 1);
    const auto& impression = events.back();
    EXPECT_EQ(impression["name"], "ad_impression");
    std::vector<std::string> names;
    for (auto& [name, value] : impression["parameters"].items())
        names.push_back(name);
    // Compared as a list, so the order of the parameters counts as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    EXPECT_EQ(impression["parameters"]["ad_platform"], "SCRIPTED");
    EXPECT_EQ(impression["parameters"]["ad_source"], "ScriptedNetwork");
    EXPECT_EQ(impression["parameters"]["ad_unit_name"], "rewarded-unit");
    EXPECT_EQ(impression["parameters"]["ad_format"], "REWARDED");
    // The event carries the whole sum, 0.00008 + 0.00004, and not just the payment that crossed
    // the threshold.
    EXPECT_NEAR(impression["parameters"]["value"].get<double>(), 0.00012, 1e-12);
    EXPECT_EQ(impression["parameters"]["currency"], "USD");
    // The entry is removed once its sum has been reported; otherwise the next payment would report
    // the same money again.
    EXPECT_EQ(Root().dataManager->GetGannetRevenue()->count("REWARDEDScriptedNetworkFR"), 0u)
        << "the key is gone";
}

TEST_F(AdsManagerTest, APaidImpressionIsRecordedForTheSession) {
    StartReady();
    // A single payment of 0.002 is above the threshold, so its ad_impression goes out without
    // waiting for more.
    Fire(AdFormat::Banner, {Event::Loaded, Event::RevenuePaid, Event::Clicked}, 0.002);
    const auto& session = Root().analyticsManager->GetSession();
    ASSERT_EQ(session.ads_banner.size(), 1u);
    const auto& ad = session.ads_banner[0];
    EXPECT_FLOAT_EQ(ad.revenue, 0.002f);
    EXPECT_EQ(ad.country_code, "FR");
    // The session record leaves the currency unset, although the ad_impression event names USD.
    EXPECT_FALSE(ad.currency);
    EXPECT_EQ(ad.network_name, "ScriptedNetwork");
    EXPECT_EQ(ad.ad_unit_id, "banner-unit");
    EXPECT_EQ(ad.placement, "MY_BANNER_PLACEMENT");
    EXPECT_EQ(ad.creative_id, "scripted-creative");
    EXPECT_EQ(SessionEvent("banner_show"), 1);
    EXPECT_EQ(SessionEvent("banner_click"), 1);
    EXPECT_EQ(EventCount("ad_impression"), 1);
}

TEST_F(AdsManagerTest, TheBannerBackdropFollowsTheConfigurationAndTheOverride) {
    using Engine::Color;
    // Both configured values are tried, because the override has to win over each of them and
    // change a backdrop that already exists.
    for (bool transparent : {false, true}) {
        config["TransparentBannerBackground"] = transparent;
        Restart();
        harness->Frames(2);
        Engine::Image& backdrop = *Ads().iBanner;
        EXPECT_FLOAT_EQ(backdrop.color.a, transparent ? 0 : 1);
        Ads().bannerTransparencyOverride(BooleanOverride::True);
        EXPECT_FLOAT_EQ(backdrop.color.a, 0) << "clear at once";
        Ads().bannerTransparencyOverride(BooleanOverride::False);
        EXPECT_FLOAT_EQ(backdrop.color.a, 1) << "white at once";
        // Hiding has two halves, the game's own backdrop and the service's banner; leaving out
        // either would keep something on screen.
        Ads().HideBanner(true);
        EXPECT_FALSE(backdrop.GetNode()->ActiveInHierarchy());
        EXPECT_EQ(service->CallCount("hide banner banner-unit"), 1);
    }
}

TEST_F(AdsManagerTest, ThePrivacyButtonOpensTheConsentFormOnlyInsideTheConsentRegion) {
    Start();
    // Set after Start, which creates the service, but before the frames in which the manager
    // handles the end of initialisation.
    service->configuration.consentFlowUserGeography = Velmora::GameUtils::ConsentGeography::Other;
    harness->Frames(2);
    Ads().DisplayGDPR();
    EXPECT_EQ(openedUrls, std::vector<std::string>{Root().vlConfig->DataPrivacyUrl});
    EXPECT_EQ(service->CallCount("consent form"), 0);

    // The region is set anew for a second run, again before the frames that finish initialisation.
    Restart();
    service->configuration.consentFlowUserGeography = Velmora::GameUtils::ConsentGeography::Gdpr;
    harness->Frames(2);
    // Drops the address opened in the first half, so that the check for no opened page speaks only
    // of the consent form.
    openedUrls.clear();
    Ads().DisplayGDPR();
    harness->Frames(2);
    EXPECT_EQ(service->CallCount("consent form"), 1);
    EXPECT_TRUE(openedUrls.empty()) << "the form succeeded";
    // With an error set the form is still asked for, but its failure comes back through a
    // callback, hence the frames before the check.
    service->consentError = Velmora::GameUtils::AdError{3, "form unavailable"};
    Ads().DisplayGDPR();
    harness->Frames(2);
    EXPECT_EQ(openedUrls.size(), 1u) << "a failed form falls back to the privacy page";
}

TEST_F(AdsManagerTest, ARewardRequestWithoutACallbackIsAnError) {
    StartReady();
    Testing::LogCapture logs;
    // A null callback is refused before the service is asked to show anything, as there would be
    // nobody to hand the result to.
    EXPECT_FALSE(Ads().ShowRewarded(nullptr));
    EXPECT_TRUE(logs.Contains("[GameUtils - Ads] ShowRewarded needs a callback"));
    EXPECT_EQ(service->CallCount("show REWARDED rewarded-unit"), 0);
}

TEST_F(AdsManagerTest, WatchedAdvertisementsReachTheirMilestonesOnce) {
    StartReady();
    // Stands in as an attribution service that keeps the event names it is given, so the
    // milestones can be compared as a list.
    auto& mmp = AddRecordingMmp();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Ads().ShowRewarded([](bool) {}));
        Fire(AdFormat::Rewarded, {Event::Displayed});
        // No reward is fired, yet each round counts as watched: the counter follows the display,
        // not the reward.
        Fire(AdFormat::Rewarded, {Event::Hidden});
    }
    EXPECT_EQ(Root().dataManager->GetRewardedsNb(), 5);
    // Five views give two milestones, at 2 and 5; views 1, 3 and 4 send nothing. The list would
    // show a milestone sent twice.
    EXPECT_EQ(mmp.events, (std::vector<std::string>{"2_rewardeds_watched", "5_rewardeds_watched"}));
    // The same milestone also goes out as an analytics event, there with the prefix "vl_".
    EXPECT_EQ(EventCount("vl_5_rewardeds_watched"), 1);
}

} // namespace
