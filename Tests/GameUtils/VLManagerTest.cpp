/*
 * Checks the root manager through whole runs: start-up, level starts and ends, restarts, build
 * kinds and a missing template. Start() creates the root, harness frames drive it, and Restart()
 * begins another run over the same stored data. Tests call the root and then read the results from
 * the analytics session, the stored counts, the sent events or the captured log.
 */
#include "GameUtils/Scripts/LevelDataJson.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

#include <stdexcept>

namespace {

using Velmora::GameUtils::VLManager;

// Sample level result of a custom type, turned into JSON by the overload below.
struct LevelReport {
    int stars = 0;
    std::string boss;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// its type. The ordered type keeps stars before boss, which the exact text comparison needs.
void to_json(nlohmann::ordered_json& j, const LevelReport& r) {
    j = {{"stars", r.stars}, {"boss", r.boss}};
}

// Level data whose conversion throws, used to show that the level end copes with the failure.
struct Unwritable {};
void to_json(nlohmann::ordered_json&, const Unwritable&) {
    throw std::runtime_error("cannot write");
}

class VLManagerTest : public ToolkitTest::ToolkitFixture {};

TEST_F(VLManagerTest, LaunchCountGrowsOncePerRunBeforeTheFirstFrame) {
    Testing::LogCapture log;
    Start();
    EXPECT_EQ(Root().GetPlayerLaunchCount(), 0) << "counted before the first frame";
    harness->Frames(1);
    EXPECT_EQ(Root().GetPlayerLaunchCount(), 1);
    EXPECT_TRUE(Root().IsFirstTimeAppLaunched());
    // More frames in the same run must not raise the count again.
    harness->Frames(5);
    EXPECT_EQ(Root().GetPlayerLaunchCount(), 1);

    // The count is stored, so the second run reaches 2 and is no longer the first launch.
    Restart();
    harness->Frames(1);
    EXPECT_EQ(Root().GetPlayerLaunchCount(), 2);
    EXPECT_FALSE(Root().IsFirstTimeAppLaunched());

    int initialised = 0;
    // The capture spans both runs, and each matching line adds 1, so two starts give 2.
    for (const auto& line : log.lines)
        initialised += line.message == "[GameUtils] VLManager : Initialize !";
    EXPECT_EQ(initialised, 2);
}

TEST_F(VLManagerTest, RootSurvivesSceneLoadsAndEveryManagerFillsItsHandle) {
    Start();
    VLManager& root = Root();
    EXPECT_EQ(VLManager::VLMANAGER.Get(), &root);
    // The handles are already filled after Start(), before any frame has run.
    EXPECT_TRUE(root.dataManager && root.abTestingManager && root.analyticsManager && root.mmpManager &&
                root.soundManager && root.vibrationManager);
    ASSERT_EQ(harness->world.PersistentRootNodes().size(), 1u);
    EXPECT_EQ(harness->world.PersistentRootNodes()[0], root.GetNode());
    // The scene's own list must be empty too: a root left there would go away with the scene.
    EXPECT_TRUE(harness->world.RootNodes().empty());

    Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
    EXPECT_EQ(harness->world.PersistentRootNodes().size(), 1u) << "a second start-up copies nothing";
}

TEST_F(VLManagerTest, SecondRootDestroysItselfBeforeItsManagersStart) {
    Start();
    harness->Frames(1);
    VLManager* first = &Root();
    // A Ref turns false once its node is destroyed, where a plain pointer would dangle at the
    // check after the frame.
    Engine::Ref<Engine::Node> second =
        harness->world.Instantiate(*Engine::Resources::LoadTemplate("VLManager"));
    ASSERT_TRUE(second);
    // The duplicate is switched off at once but destroyed only by the next frame. Being inactive
    // keeps its managers from starting in between.
    EXPECT_FALSE(second->ActiveSelf());
    harness->Frames(1);

    EXPECT_FALSE(second);
    EXPECT_EQ(VLManager::VLMANAGER.Get(), first);
    // Had the duplicate's managers started, they could have taken over these handles, so each
    // handle is traced back to the first root.
    EXPECT_EQ(Root().soundManager->GetNode()->Root(), first->GetNode());
    EXPECT_EQ(Root().dataManager->GetNode()->Root(), first->GetNode());
    EXPECT_EQ(Root().GetPlayerLaunchCount(), 1);
}

TEST_F(VLManagerTest, LevelStartsWhileOneRunsAreDropped) {
    Start();
    harness->Frames(1);
    Root().OnGameStarted(3);
    // Level 3 is still running, so this call must leave the level, the game count and the session
    // as they were.
    Root().OnGameStarted(4);
    EXPECT_TRUE(Root().HasGameStarted());
    EXPECT_EQ(Root().currentLevel(), 3);
    EXPECT_EQ(Root().dataManager->GetPlayerGameCount(), 1);
    const auto& session = Root().analyticsManager->GetSession();
    ASSERT_EQ(session.games.size(), 1u);
    EXPECT_EQ(session.games[0].level, 3);
    EXPECT_EQ(session.nb_start, 1);
}

TEST_F(VLManagerTest, LevelEndWithoutAStartChangesNothing) {
    Start();
    harness->Frames(1);
    Root().OnGameFinished(true);
    EXPECT_TRUE(Root().analyticsManager->GetSession().games.empty());
    EXPECT_EQ(Root().analyticsManager->GetSession().nb_win, 0);
    EXPECT_EQ(EventCount("vl_level_finished"), 0);
}

TEST_F(VLManagerTest, EachFormOfTheLevelEndReportsItsData) {
    Start();
    harness->Frames(1);
    // Held by reference, so the checks at the end see the games added by the calls in between.
    auto& session = Root().analyticsManager->GetSession();
    Testing::LogCapture log;

    Root().OnGameStarted(1);
    Root().OnGameFinished(true);
    Root().OnGameStarted(2);
    Root().OnGameFinished(false, 12.5f);
    Root().OnGameStarted(3);
    // Widened to double, 0.1f would be written as 0.10000000149011612. The expected 0.1 shows that
    // a float keeps its own precision in the text.
    Root().OnGameFinished(true, 0.1f);
    Root().OnGameStarted(4);
    Root().OnGameFinished(true, LevelReport{3, "T-Rex"});
    Root().OnGameStarted(7);
    Root().OnGameFinished(false, Unwritable{});
    // Numbers of every type are scores.
    Root().OnGameStarted(8);
    Root().OnGameFinished(true, 12.5);
    Root().OnGameStarted(9);
    // An integer score stays an integer in the text: 12, not 12.0.
    Root().OnGameFinished(true, 12);
    Root().OnGameStarted(10);
    Root().OnGameFinished(true, 7u);

    // Games are indexed in order of play, not by level: index 4 is level 7, whose data could not
    // be written and so became an empty object.
    ASSERT_EQ(session.games.size(), 8u);
    EXPECT_EQ(session.games[0].data, "{}");
    EXPECT_EQ(session.games[1].data, R"({"score":12.5})");
    EXPECT_EQ(session.games[2].data, R"({"score":0.1})");
    EXPECT_EQ(session.games[3].data, R"({"stars":3,"boss":"T-Rex"})");
    EXPECT_EQ(session.games[4].data, "{}");
    EXPECT_EQ(session.games[5].data, R"({"score":12.5})");
    EXPECT_EQ(session.games[6].data, R"({"score":12})");
    EXPECT_EQ(session.games[7].data, R"({"score":7})");
    EXPECT_EQ(session.games[1].status, "LOSE");
    EXPECT_EQ(session.games[3].status, "WIN");
    // Levels 2 and 7 are the losses, and the other six are wins. The start count is 1 while a
    // level runs and is back at 0 once each has ended.
    EXPECT_EQ(session.nb_win, 6);
    EXPECT_EQ(session.nb_lose, 2);
    EXPECT_EQ(session.nb_start, 0);
    EXPECT_TRUE(log.Contains("Could not generate Json from the data given at the end of level 7"));
    EXPECT_FALSE(Root().HasGameStarted());
    EXPECT_EQ(EventCount("vl_level_finished"), 8) << "a failed serialisation still reports the level";
}

TEST_F(VLManagerTest, WonMilestoneLevelIsReportedOnceAcrossRuns) {
    Start();
    harness->Frames(1);
    auto& mmp = AddRecordingMmp();
    Root().OnGameStarted(10);
    Root().OnGameFinished(true);
    // A second win of the same level repeats the finished event but not the milestone.
    Root().OnGameStarted(10);
    Root().OnGameFinished(true);
    EXPECT_EQ(EventCount("vl_level_finished"), 2);
    EXPECT_EQ(EventCount("vl_10_level_reached"), 1);
    EXPECT_EQ(mmp.events, std::vector<std::string>{"10_level_reached"});

    // The sent mark is stored, so the new run still knows it. The event counts carry on over the
    // restart: three finished levels and one milestone.
    Restart();
    harness->Frames(1);
    Root().OnGameStarted(10);
    Root().OnGameFinished(true);
    EXPECT_EQ(EventCount("vl_level_finished"), 3);
    EXPECT_EQ(EventCount("vl_10_level_reached"), 1);
}

TEST_F(VLManagerTest, TwentiethLaunchSendsItsEventOnceTheAttributionServicesStart) {
    for (int previous : {18, 19, 20}) {
        SCOPED_TRACE(previous + 1);
        Restart();
        // Must come before the first frame, which adds one to it: 18, 19 and 20 become launches
        // 19, 20 and 21, and only the middle one has an event.
        Root().dataManager->SetPlayerLaunchCount(previous);
        harness->Frames(1);
        auto& mmp = AddRecordingMmp();
        EXPECT_TRUE(mmp.events.empty()) << "nothing before the services start";
        // The recorder has to be added before Init(), which starts the services and hands over the
        // event held back since the first frame.
        Root().mmpManager->Init();
        EXPECT_EQ(mmp.inits, 1);
        const bool twentieth = previous + 1 == 20;
        EXPECT_EQ(mmp.events,
                  twentieth ? std::vector<std::string>{"20_game_launch"} : std::vector<std::string>{});
        EXPECT_TRUE(Root().mmpManager->IsInit());
    }
}

TEST_F(VLManagerTest, ReleaseBuildsWriteNoOptionalLogWhateverTheAsset) {
    // These settings ask for optional logs and must be in place before Restart() builds the root
    // that uses them.
    config["activeLogs"] = 7;
    config["ABDebugLog"] = true;
    config["ABSamples"] = {"fast"};
    for (bool testBuild : {false, true}) {
        SCOPED_TRACE(testBuild ? "test build" : "release build");
        // Set before the restart, because the build kind decides during start-up whether the
        // settings hold: activeLogs stays 7 in a test build and becomes 0 in a release build.
        VLManager::OverrideTestBuild(testBuild);
        Testing::LogCapture log;
        Restart();
        harness->Frames(1);
        Velmora::AResourcesManager::DebugLog("probe");

        EXPECT_EQ(Root().vlConfig->activeLogs, testBuild ? 7 : 0);
        EXPECT_EQ(Root().vlConfig->ABDebugLog, testBuild);
        EXPECT_EQ(log.Contains("[AB Testing] : 1-"), testBuild);
        EXPECT_EQ(log.Contains("[GameUtils - Ressource Loader] [Sounds/Effects] : 14 AudioClip load !"),
                  testBuild);
        EXPECT_EQ(log.Contains("[GameUtils - Ressource Loader] probe"), testBuild);
        // This line isn't optional, so it appears in both kinds of build.
        EXPECT_TRUE(log.Contains("[GameUtils] VLManager : Initialize !"));
    }
}

TEST_F(VLManagerTest, TestBuildFollowsTheCompileDefinitionUnlessOverridden) {
#ifdef VELMORA_TEST_BUILD
    EXPECT_TRUE(VLManager::IsTestBuild());
#else
    EXPECT_FALSE(VLManager::IsTestBuild());
#endif
    // The override wins in both directions, so either kind of build can test the behaviour of the
    // other.
    VLManager::OverrideTestBuild(false);
    EXPECT_FALSE(VLManager::IsTestBuild());
    VLManager::OverrideTestBuild(true);
    EXPECT_TRUE(VLManager::IsTestBuild());
}

TEST_F(VLManagerTest, MissingTemplateIsLoggedAndNothingStarts) {
    std::filesystem::create_directories(folder / "empty");
    Engine::Resources::SetRoot(folder / "empty");
    Testing::LogCapture log;
    // Replaces the harness, so start-up runs in a new world with the empty folder as its resource
    // root.
    harness.emplace();
    Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
    EXPECT_FALSE(VLManager::VLMANAGER);
    EXPECT_TRUE(log.Contains("the template \"VLManager\" is missing"));
    // A frame without a root must simply pass, so nothing is checked after it.
    harness->Frames(1);
}

TEST_F(VLManagerTest, DeviceKeyIsMadeOnceAndKeptInTheDataFolder) {
    Start();
    const std::string key = Root().vlConfig->deviceKey();
    // A version 4 UUID in text form has 36 characters, in groups of 8, 4, 4, 4 and 12 joined by
    // hyphens. Index 14 opens the third group and holds the version digit.
    EXPECT_EQ(key.size(), 36u);
    EXPECT_EQ(key[14], '4');
    std::ifstream in(folder / "data" / "device-key");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, key);
    // The next run must read the stored key and not make a new one.
    Restart();
    EXPECT_EQ(Root().vlConfig->deviceKey(), key);
}

} // namespace
