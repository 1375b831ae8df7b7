/*
 * Runs one table of event sequences through a single test, to show that a full-screen request is
 * answered once whatever the service reports and in whatever order. Each row gives the events
 * frame by frame and the expected state; the test makes the request, fires the groups, then checks
 * the callback, time scale, music, visibility, counters and log. It ends with a second request,
 * which would be refused if the first had left anything pending.
 */
#include "Tests/GameUtils/AdsFixture.h"

#include <stdexcept>

namespace {

using namespace AdsTest;

// One full-screen request and what the scripted service then does, frame by frame, with what
// the caller and the game must see. Time scale is 0.5 before the request.
struct Scenario {
    const char* name;
    // Also selects the request method, the visibility flag and the counters that the test looks
    // at.
    AdFormat format;
    std::vector<std::vector<Event>> frames; // callbacks fired, one group per frame
    bool callbackThrows = false;
    // Expected:
    bool argument = false;      // what a rewarded callback gets
    float scaleDuring = 0.5f;   // after the first group
    bool visibleDuring = false; // the format's visibility flag after the first group
    // Counts Displayed events, not requests: a row without Displayed expects 0, and the row that
    // reports it twice expects 2.
    int watched = 0;            // the format's watched counter at the end
    int shows = 0;              // the session's show counter at the end
    int impressions = 0;        // "ad_impression" events
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Scenario. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class AdsScenarioTest : public AdsFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(AdsScenarioTest, EveryRequestResolvesExactlyOnce) {
    const Scenario& s = GetParam();
    StartReady();
    OpenInterstitialGate();
    // A scale other than 1 tells putting back the saved value from simply resetting time to normal
    // speed.
    harness->world.SetTimeScale(0.5f);
    Testing::LogCapture logs;

    int calls = 0;
    // Starts empty, and an empty optional is not equal to false, so a callback that never ran
    // can't pass for one that got false.
    std::optional<bool> argument;
    bool started = false;
    if (s.format == AdFormat::Rewarded) {
        started = Ads().ShowRewarded([&](bool rewarded) {
            ++calls;
            argument = rewarded;
            if (s.callbackThrows) throw std::runtime_error("caller failed");
        });
    } else {
        started = Ads().ShowInterstitial([&] {
            ++calls;
            if (s.callbackThrows) throw std::runtime_error("caller failed");
        });
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(calls, 0) << "nothing before the service answers";
    EXPECT_TRUE(MusicPaused()) << "music pauses with the request";
    EXPECT_FLOAT_EQ(TimeScale(), 0.5f) << "time runs until the advertisement is displayed";

    auto visible = [&] {
        return s.format == AdFormat::Rewarded ? Ads()._rewardedVisible : Ads()._interstitialVisible;
    };
    for (size_t i = 0; i < s.frames.size(); ++i) {
        for (Event e : s.frames[i])
            service->Fire(s.format, e, 0.01);
        // Events are delivered in a later frame than the one that fires them, so each group needs
        // frames of its own before the state is checked.
        harness->Frames(2);
        if (i == 0) {
            EXPECT_FLOAT_EQ(TimeScale(), s.scaleDuring) << "during";
            EXPECT_EQ(visible(), s.visibleDuring) << "during";
        }
    }
    harness->Frames(2);

    EXPECT_EQ(calls, 1) << "the caller hears back exactly once";
    if (s.format == AdFormat::Rewarded) {
        EXPECT_EQ(argument, s.argument);
    }
    // The row with Displayed twice depends on this: saving the scale again at the second Displayed
    // would store 0, and time would stay stopped after the close.
    EXPECT_FLOAT_EQ(TimeScale(), 0.5f) << "after: the saved time scale is back, and only it";
    EXPECT_FALSE(MusicPaused()) << "after: the music plays again";
    EXPECT_FALSE(visible()) << "after";
    EXPECT_FALSE(Ads().IsInterstitialOrRewardedVisible());
    ASSERT_TRUE(Ads().iInterstitial);
    EXPECT_FALSE(Ads().iInterstitial->ActiveInHierarchy());
    auto& data = *Root().dataManager;
    const bool rewarded = s.format == AdFormat::Rewarded;
    EXPECT_EQ(rewarded ? data.GetRewardedsNb() : data.GetInterstitialsNb(), s.watched);
    EXPECT_EQ(SessionEvent(rewarded ? "rewarded_show" : "interstitial_show"), s.shows);
    // Compared with the flag in both directions: a throwing callback must be caught and logged,
    // and the other rows must not log this error. The cleanup checked above has to happen in spite
    // of the exception.
    EXPECT_EQ(logs.Contains(std::string("[GameUtils - Ads] Error during ") +
                            (rewarded ? "rewarded" : "interstitial") + " end callback: caller failed"),
              s.callbackThrows);
    EXPECT_EQ(EventCount("ad_impression"), s.impressions);

    // The next request still works: nothing is left pending.
    int next = 0;
    // The next request needs an available advertisement, whatever the first one did to the
    // service's readiness.
    service->Ready(s.format) = true;
    if (rewarded)
        EXPECT_TRUE(Ads().ShowRewarded([&](bool) { ++next; }));
    else
        EXPECT_TRUE(Ads().ShowInterstitial([&] { ++next; }, -1, true));
    Fire(s.format, {Event::Displayed});
    Fire(s.format, {Event::Hidden});
    EXPECT_EQ(next, 1);
    // The second Hidden must reach only the second callback; a callback kept from the first
    // request would raise this count to 2.
    EXPECT_EQ(calls, 1) << "the first caller is not called again";
}

// Rows leave out trailing fields that are 0. The order of events decides the reward:
// RewardReceived before Hidden gives true even within one frame, while after Hidden it comes too
// late and the answer stays false. Rows without Displayed expect the scale to stay 0.5, as only a
// display stops time.
const Scenario kScenarios[] = {
    {"RewardedWatchedToTheEnd",
     AdFormat::Rewarded,
     {{Event::Displayed, Event::RevenuePaid}, {Event::RewardReceived}, {Event::Hidden}},
     false,
     true,
     0.0f,
     true,
     1,
     1,
     1},
    {"RewardedClosedEarly",
     AdFormat::Rewarded,
     {{Event::Displayed}, {Event::Hidden}},
     false,
     false,
     0.0f,
     true,
     1,
     1},
    {"RewardBeforeHiddenInOneFrame",
     AdFormat::Rewarded,
     {{Event::Displayed}, {Event::RewardReceived, Event::Hidden}},
     false,
     true,
     0.0f,
     true,
     1,
     1},
    {"RewardAfterHidden",
     AdFormat::Rewarded,
     {{Event::Displayed}, {Event::Hidden}, {Event::RewardReceived}},
     false,
     false,
     0.0f,
     true,
     1,
     1},
    {"RewardedHiddenTwice",
     AdFormat::Rewarded,
     {{Event::Displayed}, {Event::RewardReceived}, {Event::Hidden}, {Event::Hidden}},
     false,
     true,
     0.0f,
     true,
     1,
     1},
    {"RewardedHiddenWithoutDisplayed",
     AdFormat::Rewarded,
     {{Event::Hidden}},
     false,
     false,
     0.5f,
     false,
     0,
     0},
    {"RewardedDisplayFailed", AdFormat::Rewarded, {{Event::DisplayFailed}}, false, false, 0.5f, false, 0, 0},
    {"RewardedDisplayedTwice",
     AdFormat::Rewarded,
     {{Event::Displayed, Event::Displayed}, {Event::Hidden}},
     false,
     false,
     0.0f,
     true,
     2,
     2},
    {"RewardedCallbackThrows",
     AdFormat::Rewarded,
     {{Event::Displayed}, {Event::RewardReceived}, {Event::Hidden}},
     true,
     true,
     0.0f,
     true,
     1,
     1},
    {"InterstitialClosed",
     AdFormat::Interstitial,
     {{Event::Displayed, Event::RevenuePaid}, {Event::Hidden}},
     false,
     false,
     0.0f,
     true,
     1,
     1,
     1},
    {"InterstitialHiddenTwice",
     AdFormat::Interstitial,
     {{Event::Displayed}, {Event::Hidden}, {Event::Hidden}},
     false,
     false,
     0.0f,
     true,
     1,
     1},
    {"InterstitialHiddenWithoutDisplayed",
     AdFormat::Interstitial,
     {{Event::Hidden}},
     false,
     false,
     0.5f,
     false,
     0,
     0},
    {"InterstitialDisplayFailed",
     AdFormat::Interstitial,
     {{Event::DisplayFailed}},
     false,
     false,
     0.5f,
     false,
     0,
     0},
    {"InterstitialDisplayFailedAfterDisplayed",
     AdFormat::Interstitial,
     {{Event::Displayed}, {Event::DisplayFailed}},
     false,
     false,
     0.0f,
     true,
     1,
     1},
    {"InterstitialCallbackThrows",
     AdFormat::Interstitial,
     {{Event::Displayed}, {Event::Hidden}},
     true,
     false,
     0.0f,
     true,
     1,
     1},
};

// Uses the row's name as the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Scripted, AdsScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
