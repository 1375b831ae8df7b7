// The analytics session: its record, its upload to a real receiver on the loopback interface,
// and the outbox that keeps every session until the server has it.
#include "Tests/GameUtils/AnalyticsFixture.h"
#include "Tests/Store/RefusingDevice.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace ToolkitTest {
namespace {

using Velmora::GameUtils::AdData;
using Velmora::GameUtils::AnalyticsManager;
using Velmora::GameUtils::SessionOutbox;

using AnalyticsTest = AnalyticsFixture;

// Plays one lost level and one interstitial, then compares the posted record field by field. The
// receiver is a real HTTP server, so the body is checked as it was sent.
TEST_F(AnalyticsTest, ASessionEndSendsOnePostWithEveryFieldInOrder) {
    Testing::ReceiverServer receiver(folder / "received.db");
    StartWith(receiver.Base());
    Frames(30);
    Root().OnGameStarted(2);
    // Thirty frames of a sixtieth of a second make the half second expected later as a playtime of
    // 500 ms.
    Frames(30);
    Root().OnGameFinished(false, 12.5f);
    Analytics().InterstitialShow();
    AdData ad;
    ad.revenue = 0.00004f;
    ad.country_code = "FR";
    ad.network_name = "House";
    Analytics().AddInterstitialAdData(ad);
    Quit(); // waits for the upload, a bounded time

    const auto received = receiver.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].contentType, "application/json");
    const auto app = nlohmann::ordered_json::parse(received[0].body);
    // Parsed as ordered_json because the plain json type sorts its keys, which would hide the
    // order that was sent.
    EXPECT_EQ(Keys(app), (std::vector<std::string>{"device_key", "device_platform", "device_advertising_id",
                                                   "device_model", "device_os_version", "device_memory_size",
                                                   "device_processor_count", "device_processor_frequency",
                                                   "device_processor_type", "game_key", "game_version",
                                                   "game_ab_testing", "sdk_version", "session"}));
    const auto& session = app["session"];
    EXPECT_EQ(Keys(session), (std::vector<std::string>{"key",
                                                       "is_first",
                                                       "is_consent_flow_shown",
                                                       "consent_flow_status",
                                                       "nb_start",
                                                       "nb_win",
                                                       "nb_lose",
                                                       "playtime",
                                                       "time_load",
                                                       "time_no_ads",
                                                       "time_ads",
                                                       "fps",
                                                       "fps_no_ads",
                                                       "fps_ads",
                                                       "app_tracking_status",
                                                       "push_notif_status",
                                                       "attribution",
                                                       "bundleID",
                                                       "mmp",
                                                       "mediation",
                                                       "installerName",
                                                       "subplatform",
                                                       "events",
                                                       "games",
                                                       "ads_interstitial",
                                                       "ads_rewarded",
                                                       "ads_banner",
                                                       "ads_inapp"}));
    EXPECT_EQ(Keys(session["attribution"]),
              (std::vector<std::string>{"is_init", "advertising_id", "ad_network", "campaign_id",
                                        "campaign_name", "site_id", "referrer", "deferred_deeplink_url",
                                        "clicked_attribution_link", "is_first_session"}));
    // A value that is not known is sent as null and not left out, so the set of keys stays the
    // same.
    EXPECT_TRUE(session["attribution"]["campaign_id"].is_null());
    ASSERT_EQ(session["games"].size(), 1u);
    EXPECT_EQ(Keys(session["games"][0]), (std::vector<std::string>{"level", "data", "status", "playtime"}));
    EXPECT_EQ(session["games"][0]["data"], "{\"score\":12.5}"); // a JSON string holding JSON
    EXPECT_EQ(session["games"][0]["status"], "LOSE");
    EXPECT_NEAR(session["games"][0]["playtime"].get<int>(), 500, 1);
    ASSERT_EQ(session["ads_interstitial"].size(), 1u);
    EXPECT_EQ(Keys(session["ads_interstitial"][0]),
              (std::vector<std::string>{"revenue", "country_code", "currency", "network_name", "ad_unit_id",
                                        "network_placement", "placement", "creative_id"}));
    // Compared as text to pin the number format too. The revenue is a float, and widening 0.00004f
    // to double before writing it would print a long row of digits instead of 4e-05.
    EXPECT_EQ(
        session["ads_interstitial"][0].dump(),
        R"({"revenue":4e-05,"country_code":"FR","currency":null,"network_name":"House","ad_unit_id":null,)"
        R"("network_placement":null,"placement":null,"creative_id":null})");
    // Only events that happened appear; there are no entries with a count of 0.
    EXPECT_EQ(session["events"].dump(), R"({"interstitial_show":1})");
    EXPECT_EQ(session["nb_lose"], 1);
    EXPECT_EQ(session["is_first"], true);
    EXPECT_EQ(session["subplatform"], "Google");
    EXPECT_EQ(app["device_platform"], 2);
    EXPECT_EQ(app["sdk_version"], "2.16.0");
    EXPECT_EQ(app["device_key"], Root().vlConfig->deviceKey());
    // The record leaves the outbox once the server has accepted it.
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(AnalyticsTest, PauseThenQuitSendsTwoRecordsWithTheirOwnKeys) {
    Testing::ReceiverServer receiver(folder / "received.db");
    StartWith(receiver.Base());
    Frames(60);
    Pause(true);
    // Waits until the first record has arrived, so that the records in the receiver are in a known
    // order.
    FramesUntil([&] { return receiver.Received().size() == 1; });
    Pause(true); // a second pause has no open session: nothing more is sent
    Frames(30);
    Pause(false);
    // These sixty frames are the 1000 ms expected of the second session; the frames run while
    // paused must not add to it.
    Frames(60);
    Quit();
    const auto received = receiver.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].key, received[1].key);
    // The second session counts from the resume.
    EXPECT_NEAR(nlohmann::json::parse(received[1].body)["session"]["playtime"].get<int>(), 1000, 1);
}

TEST_F(AnalyticsTest, ServerDownThenUpLosesNothingAndSendsEachRecordOnce) {
    // The number is kept so that the receiver further down can open on the port the first run
    // failed to reach.
    const int port = Testing::ClosedPort();
    StartWith(Testing::LoopbackUrl(port, "/v"));
    Frames(10);
    Pause(true);
    // Lets the first upload fail before the game goes on, so this run ends with one session
    // already refused and a second one still to come.
    FramesUntil([&] { return Analytics().Outbox().Failures() == 1; });
    Pause(false);
    Frames(10);
    Quit();
    // One record from the pause and one from the quit, both undelivered.
    EXPECT_EQ(Pending(), 2u);
    // Read before Stop, since the outbox is reached through the running tool kit.
    const auto kept = Kept();
    Stop();

    // Opens before the next run starts, on the port that run is still configured with.
    Testing::ReceiverServer receiver(folder / "received.db", port);
    Start(); // the next run sends what the last one kept, oldest first
    FramesUntil([&] { return Pending() == 0; });
    auto received = receiver.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].key, kept[0]["session"]["key"]);
    EXPECT_EQ(received[1].key, kept[1]["session"]["key"]);
    // Ends the third run's own session, which adds one record to the two left over.
    Quit();
    received = receiver.Received();
    ASSERT_EQ(received.size(), 3u);
    std::set<std::string> keys;
    for (const auto& r : received) {
        keys.insert(r.key);
        EXPECT_FALSE(r.duplicate);
    }
    // Three different keys in three posts: nothing lost, nothing sent twice.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(receiver.StoredKeys().size(), 3u);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(AnalyticsTest, AFailedUploadIsTriedAgainAfterAGrowingDelay) {
    const int port = Testing::ClosedPort();
    StartWith(Testing::LoopbackUrl(port, "/v"));
    Frames(10);
    Pause(true);
    FramesUntil([&] { return Analytics().Outbox().Failures() == 1; });
    // Sixty frames are one second. With the 70 that follow it is about 2.17 s, past the first
    // delay of 2 s.
    Frames(60); // 1 s: before the 2 s delay
    EXPECT_EQ(Analytics().Outbox().Failures(), 1);
    Frames(70);
    FramesUntil([&] { return Analytics().Outbox().Failures() == 2; });
    // Three seconds are within the second delay of 4 s, and 70 more frames bring it to about 4.17
    // s. Had the delay stayed at 2 s, a third failure would already show here.
    Frames(180); // 3 s: before the 4 s delay
    EXPECT_EQ(Analytics().Outbox().Failures(), 2);
    // The server comes up before the third try, so that try succeeds and sets the failure count
    // back to 0.
    Testing::ReceiverServer receiver(folder / "received.db", port);
    Frames(70);
    FramesUntil([&] { return Pending() == 0; });
    EXPECT_EQ(receiver.Received().size(), 1u);
    EXPECT_EQ(Analytics().Outbox().Failures(), 0);

    // The delay is two to the power of the failures, up to 300 s: five failures give 32, while
    // nine would give 512 and are held at 300. The call with 1000 checks that a very long outage
    // also ends at the limit, where a plain power would overflow an integer.
    EXPECT_EQ(SessionOutbox::RetryDelay(1), 2);
    EXPECT_EQ(SessionOutbox::RetryDelay(2), 4);
    EXPECT_EQ(SessionOutbox::RetryDelay(5), 32);
    EXPECT_EQ(SessionOutbox::RetryDelay(9), 300);
    EXPECT_EQ(SessionOutbox::RetryDelay(1000), 300);
}

// A window sleeps while nothing moves; the frame in which an upload fails already asks it to
// wake for the next try, and the log says why the upload failed.
TEST_F(AnalyticsTest, AFailedUploadAsksASleepingLoopToWakeForItsRetryAndSaysWhy) {
    StartOffline();
    Frames(10);
    Testing::LogCapture log;
    Pause(true);
    FramesUntil([&] { return Analytics().Outbox().Failures() == 1; });
    // Read right after the frame that saw the failure. It must be close to the full 2 s delay:
    // well below would mean an unrelated wake-up, above would mean that the retry is late.
    const double due = harness->world.SecondsUntilDue();
    EXPECT_GT(due, 1.5);
    EXPECT_LT(due, SessionOutbox::RetryDelay(1) + 0.1);
    // Something else wakes the loop first; the retry's wake-up still stands after it.
    harness->world.WakeAtRealTime(harness->world.RealTime() + 0.5);
    // One second passes, including the other wake-up at 0.5 s. The remaining time must shrink by
    // about that second, which shows that the retry's wake-up was neither dropped nor moved.
    Frames(60);
    EXPECT_EQ(Analytics().Outbox().Failures(), 1);
    EXPECT_LT(harness->world.SecondsUntilDue(), due - 0.9);
    EXPECT_TRUE(log.Contains("a session upload failed (no connection: "));
}

TEST_F(AnalyticsTest, AnUploadRefusedWithAStatusSaysWhichOne) {
    // The connection works here and only the status is bad, so an answer alone must not count as
    // delivery.
    Testing::HandlerServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    StartWith(Testing::LoopbackUrl(server.Port(), "/v"));
    Frames(10);
    Testing::LogCapture log;
    Pause(true);
    FramesUntil([&] { return Analytics().Outbox().Failures() == 1; });
    EXPECT_TRUE(log.Contains("a session upload failed (the server answered HTTP 503; 1 in a row)"));
}

// Sessions kept by an earlier run, delivered while the outbox cannot be written: each is sent
// once and counts as delivered, and the next waits like a retry instead of going round at once.
TEST_F(AnalyticsTest, ADeliveredSessionThatCannotBeRemovedIsNotSentAgainAndTheNextWaits) {
    const int port = Testing::ClosedPort();
    StartWith(Testing::LoopbackUrl(port, "/v"));
    Frames(10);
    Pause(true);
    // Resuming opens a second session, and the quit below ends it; that gives the two records this
    // test needs.
    Pause(false);
    Frames(10);
    Quit();
    ASSERT_EQ(Pending(), 2u);
    Stop();

    // On the same port as before, so both kept records can now be delivered.
    Testing::ReceiverServer receiver(folder / "received.db", port);
    // Put in place only after Stop, so the first run could still write its records. From here on a
    // removal from the outbox can't reach the disk.
    Testing::RefusingDevice device(folder / "data", Testing::RefusingDevice::Refusal::FullDisk);
    Start();
    FramesUntil([&] { return receiver.Received().size() == 1; });
    Frames(60); // 1 s: within the wait after the refused removal
    EXPECT_EQ(receiver.Received().size(), 1u);
    // The delivered record no longer counts as pending although its removal was refused; otherwise
    // it would be the oldest again and be sent a second time.
    EXPECT_EQ(Pending(), 1u);
    // Brings the wait to about 2.17 s, past the 2 s of a first retry, so the second record may go.
    Frames(70);
    FramesUntil([&] { return receiver.Received().size() == 2; });
    // Another second in which a record sent again would show up as a third post.
    Frames(60);
    const auto received = receiver.Received();
    ASSERT_EQ(received.size(), 2u);
    // Two posts alone could be the same session twice; different keys rule that out.
    EXPECT_NE(received[0].key, received[1].key);
}

// The open session reaches the outbox at each level's end without being sent; a run that dies
// sends it the next time, one that ends replaces it with its final record.
TEST_F(AnalyticsTest, EachLevelEndCheckpointsTheOpenSessionAndItsEndReplacesIt) {
    Testing::ReceiverServer receiver(folder / "received.db");
    StartWith(receiver.Base());
    Frames(10);
    Root().OnGameStarted(1);
    Frames(10);
    Root().OnGameFinished(true);
    Frames(30);
    EXPECT_TRUE(receiver.Received().empty()) << "not sent while the session is open";
    {
        // A second outbox opened on the same file sees what is on disk, independent of what the
        // running manager holds in memory.
        Engine::Outbox file; // what a kill would leave
        ASSERT_TRUE(file.Open(folder / "data" / SessionOutbox::FileName));
        ASSERT_EQ(file.Count(), 1u);
        // The open session is already complete up to this level, so a run that dies now loses only
        // what comes after it.
        const auto kept = nlohmann::json::parse(file.Oldest()->body)["session"];
        EXPECT_EQ(kept["nb_win"], 1);
        EXPECT_EQ(kept["games"][0]["status"], "WIN");
    }
    Root().OnGameStarted(2);
    Frames(10);
    Root().OnGameFinished(false);
    EXPECT_EQ(Pending(), 1u) << "replaced, not added";
    Pause(true);
    FramesUntil([&] { return Pending() == 0; });
    const auto received = receiver.Received();
    ASSERT_EQ(received.size(), 1u);
    const auto session = nlohmann::json::parse(received[0].body)["session"];
    // The one record sent holds both levels, so it is the final state and not the first
    // checkpoint.
    EXPECT_EQ(session["nb_win"], 1);
    EXPECT_EQ(session["nb_lose"], 1);
}

TEST_F(AnalyticsTest, AKilledRunsCheckpointIsSentByTheNextRun) {
    const int port = Testing::ClosedPort();
    StartWith(Testing::LoopbackUrl(port, "/v"));
    Frames(10);
    Root().OnGameStarted(1);
    Frames(10);
    Root().OnGameFinished(true);
    // Taken before Stop, because the manager goes away with the run.
    const std::string key = Analytics().GetSession().key;
    Stop(); // killed: the run never ends its session

    Testing::ReceiverServer receiver(folder / "received.db", port);
    Start();
    FramesUntil([&] { return receiver.Received().size() == 1; });
    // The key of the checkpoint is the key of the session itself, so the server can tell which
    // session it received.
    EXPECT_EQ(receiver.Received()[0].key, key);
    EXPECT_EQ(nlohmann::json::parse(receiver.Received()[0].body)["session"]["nb_win"], 1);
}

TEST_F(AnalyticsTest, AtQuitASilentServerGetsABoundedWaitAndTheRecordStays) {
    Testing::SilentServer server;
    StartWith(Testing::LoopbackUrl(server.Port(), "/v"));
    // Bounds how long quitting may wait for the upload, apart from the timeout of the request.
    Analytics().quitUploadWait = 0.3f;
    // Far longer than the quit wait, so that only quitUploadWait can end it. It has to come after
    // StartWith, which sets this timeout to 1.
    Requests().timeout = 30;
    Frames(10);
    const auto started = std::chrono::steady_clock::now();
    Quit();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower limit shows that quitting really waited, with a little room for the timer; the
    // upper one lies far below the 30 s request timeout.
    EXPECT_GE(waited, 0.29);
    EXPECT_LT(waited, 5.0);
    EXPECT_EQ(Pending(), 1u);
}

TEST_F(AnalyticsTest, WithoutAnOutboxASessionIsStillSentOnce) {
    // A directory under the outbox's file name keeps the file from being opened, and it must be
    // there before the start.
    std::filesystem::create_directories(folder / "data" / SessionOutbox::FileName); // not a file
    Testing::ReceiverServer receiver(folder / "received.db");
    StartWith(receiver.Base());
    Frames(5);
    Testing::LogCapture log;
    Quit();
    EXPECT_EQ(receiver.Received().size(), 1u);
    EXPECT_TRUE(log.Contains("could not be kept: it is sent once and lost if that fails"));
}

TEST_F(AnalyticsTest, FrameRatesAreSplitByAdvertisementsOnScreen) {
    StartOffline();
    // The first ten frames count as loading, so these 2.5 s go into time_load and stay out of the
    // frame rates.
    Frames(10, 0.25); // the load: 2.5 s
    Frames(100, 0.02);
    // Setting the flag directly is enough, as the frame count depends on it and not on a real
    // advertisement.
    Ads()._rewardedVisible = true;
    Frames(30, 1.0 / 30);
    Ads()._rewardedVisible = false;
    const auto session = EndSession()["session"];
    // All frames after the load: 130 in 3 s give 43.3, rounded to 43. It is not the mean of the
    // two rates below, which would be 40.
    EXPECT_EQ(session["fps"], 43);
    EXPECT_EQ(session["fps_no_ads"], 50);
    EXPECT_EQ(session["fps_ads"], 30);
    EXPECT_EQ(session["time_no_ads"], 2);
    EXPECT_EQ(session["time_ads"], 1);
    EXPECT_EQ(session["time_load"], 2); // 2.5 s rounds half to even
}

TEST_F(AnalyticsTest, APauseRightAfterStartHasOnlyTheLoadTime) {
    StartOffline();
    // Four frames end before the load does. No time is left for the frame rates, and they must be
    // 0 instead of a division by zero.
    Frames(4, 0.25);
    const auto session = EndSession()["session"];
    EXPECT_EQ(session["time_load"], 1);
    EXPECT_EQ(session["fps"], 0);
    EXPECT_EQ(session["fps_no_ads"], 0);
    EXPECT_EQ(session["time_no_ads"], 0);
}

TEST_F(AnalyticsTest, FramesWhilePausedAndTheFrameSpanningThePauseAreNotCounted) {
    StartOffline();
    Frames(10);
    Frames(60, 0.02);
    Pause(true);
    // If these 2.4 s of frames were counted, the rate would come out near 48 instead of 45.
    Frames(120, 0.02); // a desktop keeps drawing while minimised
    Pause(false);
    Frames(1, 30.0); // and a phone's first frame back spans the whole pause
    Frames(40, 0.025);
    const auto session = EndSession()["session"];
    // The frame counts run on across the pause, unlike playtime: 60 frames in 1.2 s before it and
    // 40 in 1.0 s after it, which gives 45.45. The 30 s frame would push the rate down to about 3.
    EXPECT_EQ(session["fps_no_ads"], 45); // 100 frames in 2.2 s
    EXPECT_EQ(session["time_no_ads"], 2);
}

TEST_F(AnalyticsTest, ALevelOpenAtAPauseIsSentAsStartedAndItsLaterEndChangesNothing) {
    StartOffline();
    Frames(10);
    Root().OnGameStarted(3);
    Frames(30);
    // The pause ends the session while the level is still open, so the level goes out with status
    // START and the half second played so far.
    const auto first = EndSession()["session"];
    ASSERT_EQ(first["games"].size(), 1u);
    EXPECT_EQ(first["games"][0]["status"], "START");
    EXPECT_EQ(first["games"][0]["level"], 3);
    EXPECT_NEAR(first["games"][0]["playtime"].get<int>(), 500, 1);
    EXPECT_EQ(first["nb_start"], 1);
    Pause(false);
    Frames(10);
    // This level belongs to the record that was already sent, so finishing it must not add a win
    // or a game to the new session.
    Root().OnGameFinished(true);
    const auto second = EndSession()["session"];
    EXPECT_TRUE(second["games"].empty());
    EXPECT_EQ(second["nb_win"], 0);
    EXPECT_EQ(second["nb_start"], 0);
}

TEST_F(AnalyticsTest, CustomEventsAreCountedOnlyWithinTheirBounds) {
    StartOffline();
    Frames(1);
    Testing::LogCapture log;
    // 64 and -1 lie just outside the range and 0 and 63 just inside, so a limit that is off by one
    // in either direction shows.
    Analytics().AddCustomEvent(64, 1);
    Analytics().AddCustomEvent(-1, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("The custom event ID  you are trying to send is out of bounds. Please have it "
                             "between 0 and 63 included"));
    Analytics().AddCustomEvent(63);
    // The second argument is added to the count: two calls with 2 give 4. Leaving it out, as for
    // 63, adds 1.
    Analytics().AddCustomEvent(0, 2);
    Analytics().AddCustomEvent(0, 2);
    Analytics().RewardedClick();
    // The dump also shows that the two refused ids left no entry and that events keep the order of
    // their first use, 63 before 0.
    EXPECT_EQ(EndSession()["session"]["events"].dump(),
              R"({"custom_event_63":1,"custom_event_0":4,"rewarded_click":1})");
}

TEST_F(AnalyticsTest, RoundingIsHalfToEvenFromTheSinglePrecisionQuotient) {
    struct Case {
        int frames;
        float seconds;
        int fps;
    };
    // 5 / 2 is 2.5 and goes down to 2, while 7 / 2 is 3.5 and goes up to 4; both end on the even
    // number. The last pair has no seconds and must give 0.
    for (const Case c :
         {Case{5, 2, 2}, Case{7, 2, 4}, Case{130, 3, 43}, Case{100, 2, 50}, Case{0, 1, 0}, Case{10, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.frames) + " / " + std::to_string(c.seconds));
        EXPECT_EQ(AnalyticsManager::FrameRate(c.frames, c.seconds), c.fps);
    }
    // Ordinary rounding would give 1 for 0.5 and 3 for 2.5; only exact halves go to the even
    // neighbour, so 2.6 still becomes 3.
    EXPECT_EQ(AnalyticsManager::Round(0.5), 0);
    EXPECT_EQ(AnalyticsManager::Round(1.5), 2);
    EXPECT_EQ(AnalyticsManager::Round(2.5), 2);
    EXPECT_EQ(AnalyticsManager::Round(2.6), 3);
}

} // namespace
} // namespace ToolkitTest
