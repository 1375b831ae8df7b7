// Two copies of the real executable on one data folder, each in its own process: one plays and
// saves, the other is refused and says so; never do both play without saving.
#include "BuildPaths.h"
#include "Engine/Store/SettingsStore.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/Support/LoopbackServers.h"
#include "Tests/Support/ScratchFolderTest.h"
#include "Tests/Support/Spawn.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests look for this text in the log of a refused copy, so it has to match the game's message
// word for word.
constexpr const char* Refused = "the game is already running on this data folder";

class SecondStartTest : public ScratchFolderTest {
protected:
    // Returns while the copy is still running, so the caller has to Wait for the process id. The
    // old log is removed first, or lines from an earlier round could be taken for this one's. Each
    // copy has its own error log, and leak detection is off because a leak report would change the
    // exit code that the tests compare.
    pid_t Start(int copy, std::vector<std::string> arguments) {
        arguments.push_back("--data-dir");
        arguments.push_back((folder / "data").string());
        fs::remove(Log(copy));
        return Testing::Spawn(VELMORA_EXECUTABLE, std::move(arguments), folder / "out.txt", Log(copy),
                              {"ASAN_OPTIONS=detect_leaks=0"});
    }
    fs::path Log(int copy) const { return folder / ("err-" + std::to_string(copy) + ".txt"); }
    std::string Read(const fs::path& file) const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads the launch count straight from the saved database. Both tests call it only after their
    // copies have ended, so it sees what they left on disk.
    int Launches() {
        Engine::SettingsStore store;
        store.Open(folder / "data" / "velmora.db");
        Engine::SettingsStore::SetCurrent(&store);
        const int launches =
            Velmora::ADataManager::GetInt(Velmora::GameUtils::VLDataManager::PLAYER_LAUNCH_COUNT, 0);
        Engine::SettingsStore::SetCurrent(nullptr);
        return launches;
    }
};

TEST_F(SecondStartTest, TwoCopiesStartedTogetherNeverBothPlayWithoutSaving) {
    // Whether two copies overlap depends on timing, so the start is repeated with an empty data
    // folder each time. A single round might see them run one after the other, which is allowed.
    constexpr int Rounds = 25;
    int refusals = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder / "data");
        const pid_t a = Start(0, {"--headless", "--frames", "120"});
        const pid_t b = Start(1, {"--headless", "--frames", "120"});
        // Both copies must have ended before the logs and the database are read.
        const int codes[] = {Testing::Wait(a), Testing::Wait(b)};
        int played = 0, refused = 0;
        for (int copy : {0, 1}) {
            const std::string log = Read(Log(copy));
            EXPECT_EQ(log.find("kept in memory only"), std::string::npos) << log;
            EXPECT_EQ(log.find("cannot be written"), std::string::npos) << log;
            if (codes[copy] == 0) {
                ++played;
            } else {
                // Exit code 1 with the refusal text is the only accepted failure, so a crash
                // cannot pass as a refusal.
                EXPECT_EQ(codes[copy], 1) << log;
                EXPECT_NE(log.find(Refused), std::string::npos) << log;
                ++refused;
            }
        }
        EXPECT_GE(played, 1);
        EXPECT_EQ(played + refused, 2);
        // The folder was new in this round, so the count is 1 when one copy was refused and 2 when
        // they played in turn. A lower count would mean that a copy played without saving.
        EXPECT_EQ(Launches(), played) << "every copy that played saved its launch";
        refusals += refused;
    }
    // Without a single refusal in all the rounds, the checks on refused copies would never have
    // run.
    EXPECT_GT(refusals, 0) << "the copies never overlapped";
}

TEST_F(SecondStartTest, ASecondStartTellsThePlayerInItsWindowAndTheFirstComesToTheFront) {
    // This copy has no frame limit and runs until the signal below, so it holds the folder while
    // the second one starts.
    const pid_t first = Start(0, {"--headless"});
    // The log line shows that the first copy is well into its start; launching the second too
    // early could let it take the folder instead.
    Testing::StepUntil([] {}, [&] { return Read(Log(0)).find("[AB Testing]") != std::string::npos; }, 20);
    const fs::path shot = folder / "second.png";
    // The second copy is not headless, so it has a window to show. The frame limit ends it by
    // itself, and the screenshot leaves something to check.
    const int second = Testing::Wait(Start(1, {"--screenshot", shot.string(), "--frames", "20"}));
    EXPECT_EQ(second, 1);
    const std::string log = Read(Log(1));
    EXPECT_NE(log.find(Refused), std::string::npos) << log;
    EXPECT_NE(log.find("(process " + std::to_string(first) + ")"), std::string::npos) << log;
    EXPECT_NE(log.find("asked to come to the front"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(shot)) << "the window showed the notice";
    // The first copy reacts in its own process and time, so its log is read again and again until
    // the line appears or the wait runs out.
    Testing::StepUntil([] {}, [&] { return Read(Log(0)).find("comes to the front") != std::string::npos; },
                       10);
    EXPECT_NE(Read(Log(0)).find("comes to the front"), std::string::npos);
    kill(first, SIGTERM);
    // An exit code of 0 after SIGTERM means that the game caught the signal and quit normally; by
    // default the signal would have killed it.
    EXPECT_EQ(Testing::Wait(first), 0) << Read(Log(0));
    EXPECT_EQ(Launches(), 1) << "the refused copy left the first one's data alone";
}

} // namespace
