/*
 * Checks the attribution service through a complete game root, judging it by the calls that the
 * service writes to its events file. A test first sets the config or writes the deep link file,
 * then calls Start() or Restart() and advances frames, because the start and the deep link answer
 * each take some frames to come. The frame counts are therefore part of what is checked: too few
 * and the service has not started or answered yet. The last test applies the same pattern to the
 * social manager and the game's time scale.
 */
#include "GameUtils/Scripts/Mmp/AttributionManager.h"
#include "GameUtils/Scripts/Mmp/LocalAttributionService.h"
#include "GameUtils/Scripts/Mmp/SocialManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/AdsFixture.h"

namespace {

using namespace AdsTest;
using Velmora::GameUtils::AttributionManager;
using Velmora::GameUtils::LocalAttributionService;

// The attribution stand-in behind the root's attribution manager, started (or not) by the
// mediation service's initialised callback.
class AttributionTest : public AdsFixture {
protected:
    // Looked up anew on each call, so a test that restarts the root gets the current manager. It
    // follows the root's pointers, so call it only after Start() or Restart().
    AttributionManager& Attribution() { return *Root().mmpManager->attributionManager; }
    // The calls the stand-in recorded, as "call value".
    std::vector<std::string> Recorded() const {
        std::vector<std::string> calls;
        // If the file does not exist, the stream fails to open and the loop ends at once, so "no
        // file yet" and "no calls" both give an empty list.
        std::ifstream in(folder / "data" / LocalAttributionService::EventsFile);
        for (std::string line; std::getline(in, line);) {
            auto json = nlohmann::ordered_json::parse(line);
            // The blank is added even when the value is empty, which is why expected entries such
            // as "connect " end in a blank.
            calls.push_back(json["call"].get<std::string>() + " " + json["value"].get<std::string>());
        }
        return calls;
    }
    void WriteDeepLink(const std::string& text) {
        // Replaces any earlier text. The temporary stream closes at the end of the statement, so
        // the whole text is written before the root starts.
        std::ofstream(folder / "data" / LocalAttributionService::DeepLinkFile) << text;
    }
};

TEST_F(AttributionTest, TheServiceStartsOnlyOnceTheMediationServiceIsReady) {
    Start();
    EXPECT_TRUE(Recorded().empty());
    EXPECT_FALSE(Attribution().GetNode()->ActiveInHierarchy());
    harness->Frames(3);
    EXPECT_TRUE(Attribution().GetNode()->ActiveInHierarchy());
    // The vectors are compared in order, so the customer id has to be recorded before the
    // connection is made.
    EXPECT_EQ(Recorded(),
              (std::vector<std::string>{"customer_user_id " + Root().vlConfig->deviceKey(), "connect ",
                                        "deferred_deeplink_requested ", "ad_revenue_subscribed "}));
    Attribution().Init();
    EXPECT_EQ(Recorded().size(), 4u) << "started once";
}

TEST_F(AttributionTest, MilestonesBeforeTheStartAreDroppedForGood) {
    Start();
    Root().dataManager->SetPlayerLaunchCount(1);
    Root().dataManager->CheckMmpEvent(3, std::vector<int>{3}, "_level_reached");
    harness->Frames(3);
    // The 3 was already checked before the start, so repeating it must still send nothing, while
    // the 5 is new and is sent once.
    Root().dataManager->CheckMmpEvent(3, std::vector<int>{3}, "_level_reached");
    Root().dataManager->CheckMmpEvent(5, std::vector<int>{5}, "_level_reached");
    auto calls = Recorded();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 3_level_reached"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 5_level_reached"), 1);
}

TEST_F(AttributionTest, TheTwentiethLaunchReachesTheServiceOnceItStarts) {
    Start();
    // The restart counts as one more launch: 19 stored, plus 1, makes the 20 in the event's name.
    Root().dataManager->SetPlayerLaunchCount(19);
    Restart();
    harness->Frames(4);
    auto calls = Recorded();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 20_game_launch"), 1);
}

TEST_F(AttributionTest, TheDeferredDeepLinkFillsTheAttributionData) {
    WriteDeepLink(R"({"ad_network": "Dino Ads", "campaign_name": "Spring", "is_first_session": "TrUe",
                      "clicked_tracking_link": "no", "referrer": 7})");
    Start();
    harness->Frames(1);
    ASSERT_TRUE(Attribution().IsStarted());
    // The reference is kept while frames run, so the answer has to fill this same object and not
    // replace it.
    const auto& data = *Attribution().attributionData;
    EXPECT_FALSE(data.is_init) << "the answer arrives in a later frame";
    harness->Frames(2);
    EXPECT_TRUE(data.is_init);
    EXPECT_EQ(data.ad_network, "Dino Ads");
    EXPECT_EQ(data.campaign_name, "Spring");
    EXPECT_FALSE(data.campaign_id) << "missing keys stay null";
    EXPECT_EQ(data.referrer, "7");
    EXPECT_TRUE(data.is_first_session) << "true in any letter case";
    EXPECT_FALSE(data.clicked_attribution_link);
    // Ordered JSON keeps its keys in order, so this text also fixes the order of the fields.
    // Fields without an answer are written as null, and the number 7 has become the text "7".
    EXPECT_EQ(nlohmann::ordered_json(data).dump(),
              R"({"is_init":true,"advertising_id":null,"ad_network":"Dino Ads","campaign_id":null,)"
              R"("campaign_name":"Spring","site_id":null,"referrer":"7","deferred_deeplink_url":null,)"
              R"("clicked_attribution_link":false,"is_first_session":true})");
}

TEST_F(AttributionTest, AMissingOrBrokenDeepLinkFileAnswersNothing) {
    // The empty text stands for no file at all and has to come first, because the loop never
    // removes a file that an earlier round wrote.
    for (const char* text : {"", "{not json", "[1, 2]"}) {
        SCOPED_TRACE(text);
        if (*text) WriteDeepLink(text);
        Testing::LogCapture logs;
        Restart();
        harness->Frames(4);
        const auto& data = *Attribution().attributionData;
        EXPECT_TRUE(data.is_init);
        EXPECT_FALSE(data.ad_network);
        // A missing file is no error and logs nothing; only the two rounds that write a file
        // expect the message.
        EXPECT_EQ(logs.Contains("[Attribution] the deferred deep link file is not a JSON object"),
                  *text != '\0');
    }
}

// A folder where the file should be cannot be read; the start goes on with every step.
TEST_F(AttributionTest, ADeepLinkPathThatIsAFolderAnswersNothingAndTheStartGoesOn) {
    std::filesystem::create_directories(folder / "data" / LocalAttributionService::DeepLinkFile);
    Testing::LogCapture logs;
    Restart();
    harness->Frames(4);
    EXPECT_TRUE(Attribution().attributionData->is_init);
    EXPECT_TRUE(logs.Contains("[Attribution] the deferred deep link file is not a file"));
    EXPECT_FALSE(logs.Contains("threw"));
    // The subscription is the last step of the start, so finding it at the end shows that the
    // unreadable path did not cut the start short.
    EXPECT_EQ(Recorded().back(), "ad_revenue_subscribed ");
}

TEST_F(AttributionTest, AnEmptyKeyOrTheSwitchOffKeepsTheServiceStopped) {
    config["MmpApiKey"] = "";
    Testing::LogCapture logs;
    Start();
    harness->Frames(3);
    EXPECT_TRUE(logs.Contains("[GameUtils][CONFIG][Mmp] not init"));
    EXPECT_TRUE(Recorded().empty());

    // The key is filled in again so that only the switch can keep the service stopped in this
    // half.
    config["MmpApiKey"] = "KEY";
    config["MmpAttribution"] = false;
    Restart();
    harness->Frames(3);
    EXPECT_TRUE(Root().mmpManager->Mmps().empty());
    EXPECT_TRUE(Root().mmpManager->IsInit()) << "OnMmpsInit is still raised";
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(AttributionTest, ConsentOptsInAndOut) {
    Start();
    harness->Frames(3);
    Root().mmpManager->SetConsent(false);
    Root().mmpManager->SetConsent(true);
    auto calls = Recorded();
    // Only the last two entries are compared, because the start has already recorded its own calls
    // before them.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"opt_out ", "opt_in "}));
}

TEST_F(AttributionTest, TheSocialSdkStartsWithAnIdAndStopsGameTimeWhileItCoversTheGame) {
    Testing::LogCapture logs;
    Start();
    harness->Frames(2);
    auto& social = *Root().socialManager;
    EXPECT_TRUE(social.IsEnabled());
    EXPECT_TRUE(logs.Contains("[Social] app activated"));
    // A scale other than 1 shows that uncovering the game sets 1 and does not bring back the
    // earlier value.
    harness->world.SetTimeScale(0.5f);
    // The argument tells whether the game is visible: false stops time and true lets it run.
    social.OnHideGame(false);
    EXPECT_FLOAT_EQ(harness->world.TimeScale(), 0);
    social.OnHideGame(true);
    EXPECT_FLOAT_EQ(harness->world.TimeScale(), 1) << "whatever the scale was before";

    config["SocialAppId"] = "";
    Testing::LogCapture second;
    Restart();
    harness->Frames(2);
    EXPECT_FALSE(Root().socialManager->IsEnabled());
    EXPECT_TRUE(second.Contains("[GameUtils][CONFIG][Social] not init"));
    EXPECT_FALSE(second.Contains("[Social] app activated"));
    // With the SDK off, the same call must leave the scale alone, so 0.5 stays 0.5.
    harness->world.SetTimeScale(0.5f);
    Root().socialManager->OnHideGame(false);
    EXPECT_FLOAT_EQ(harness->world.TimeScale(), 0.5f);
}

} // namespace
