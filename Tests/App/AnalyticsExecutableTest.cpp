// The real executable sending its sessions to the real receiver, each run in its own process.
#include "BuildPaths.h"
#include "Engine/Store/Outbox.h"
#include "GameUtils/Scripts/SessionOutbox.h"
#include "Tests/Support/LoopbackServers.h"
#include "Tests/Support/ScratchFolderTest.h"
#include "Tests/Support/Spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AnalyticsExecutableTest : public ScratchFolderTest {
protected:
    // Starts velmora with arguments (and --data-dir), its environment being ours plus extra.
    pid_t Spawn(std::vector<std::string> arguments, const std::vector<std::string>& extra = {}) {
        arguments.push_back("--data-dir");
        arguments.push_back((folder / "data").string());
        return Testing::Spawn(VELMORA_EXECUTABLE, std::move(arguments), folder / "out.txt",
                              folder / "err.txt", extra);
    }
    static int Wait(pid_t pid) { return Testing::Wait(pid); }
    int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {}) {
        return Wait(Spawn(arguments, extra));
    }
    std::string Errors() const {
        std::ifstream in(folder / "err.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t Kept() const {
        Engine::Outbox outbox;
        outbox.Open(folder / "data" / Velmora::GameUtils::SessionOutbox::FileName);
        return outbox.Count();
    }
};

TEST_F(AnalyticsExecutableTest, AHeadlessRunSendsItsSessionAndARunOfflineKeepsItForTheNext) {
    const int port = Testing::ClosedPort();
    const std::string base = Testing::LoopbackUrl(port, "/v");
    // Receiver stopped: the session stays in the outbox.
    ASSERT_EQ(Run({"--headless", "--frames", "20", "--analytics-url", base}), 0) << Errors();
    EXPECT_EQ(Kept(), 1u);
    // Receiver up: the next run sends the kept session, then its own. The address comes from the
    // environment this time.
    Testing::ReceiverServer receiver(folder / "received.db", port);
    ASSERT_EQ(Run({"--headless", "--frames", "20"}, {"VELMORA_ANALYTICS_URL=" + base}), 0) << Errors();
    const auto received = receiver.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].key, received[1].key);
    EXPECT_EQ(Kept(), 0u);
}

TEST_F(AnalyticsExecutableTest, TheWindowSendsItsSessionWhenItEnds) {
    Testing::ReceiverServer receiver(folder / "received.db");
    // The offscreen video driver's GL library keeps allocations of its own until exit.
    ASSERT_EQ(Run({"--frames", "20", "--analytics-url", receiver.Base()}, {"ASAN_OPTIONS=detect_leaks=0"}), 0)
        << Errors();
    EXPECT_EQ(receiver.Received().size(), 1u);
}

TEST_F(AnalyticsExecutableTest, StopSignalsEndTheRunLikeClosingTheWindow) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Testing::ReceiverServer receiver(folder / ("received-" + std::to_string(signal) + ".db"));
        fs::remove_all(folder / "data");
        fs::remove(folder / "err.txt");
        const pid_t pid = Spawn({"--headless", "--analytics-url", receiver.Base()});
        // Running once the tool kit's first frame logged the player's sample; then a few frames more.
        Testing::StepUntil([] {}, [&] { return Errors().find("[AB Testing]") != std::string::npos; }, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal);
        EXPECT_EQ(Wait(pid), 0) << Errors();
        EXPECT_EQ(receiver.Received().size(), 1u);
    }
}

// A window with nothing moving sleeps between events; a stop signal still ends it, and the
// session's upload still goes out while nothing is drawn.
TEST_F(AnalyticsExecutableTest, AStopSignalEndsASleepingWindow) {
    Testing::ReceiverServer receiver(folder / "received.db");
    const pid_t pid = Spawn({"--analytics-url", receiver.Base()});
    Testing::StepUntil([] {}, [&] { return Errors().find("[AB Testing]") != std::string::npos; }, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << Errors();
    EXPECT_EQ(receiver.Received().size(), 1u);
}

} // namespace
