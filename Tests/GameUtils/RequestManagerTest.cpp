// The tool kit's server requests against real servers on the loopback interface.
#include "Engine/Device/AdvertisingId.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/AnalyticsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ToolkitTest {
namespace {

using Velmora::GameUtils::RequestManager;

// Adds to the analytics fixture only the clearing of the address override, which is static and
// would otherwise carry over into the next test.
class RequestManagerTest : public AnalyticsFixture {
protected:
    void TearDown() override {
        RequestManager::SetBaseUrlOverride("");
        AnalyticsFixture::TearDown();
    }
};

TEST_F(RequestManagerTest, AddressesComeFromTheConfigurationOrTheRunsOverride) {
    struct Case {
        bool devMode;
        const char* override;
        bool prod;
        const char* url;
    };
    for (const Case c :
         {Case{false, "", false, "https://prod.test/v6/x"}, Case{false, "", true, "https://prod.test/v6/x"},
          Case{true, "", false, "http://dev.test/v6/x"}, Case{true, "", true, "https://prod.test/v6/x"},
          Case{true, "http://127.0.0.1:8765/v", false, "http://127.0.0.1:8765/v6/x"},
          Case{false, "http://127.0.0.1:8765/v", true, "http://127.0.0.1:8765/v6/x"}}) {
        SCOPED_TRACE(std::string(c.override) + (c.devMode ? " dev" : " prod") +
                     (c.prod ? " asked prod" : ""));
        config["URL_PROD"] = "https://prod.test/v";
        config["URL_DEV"] = "http://dev.test/v";
        config["DEV_MODE"] = c.devMode;
        RequestManager::SetBaseUrlOverride(c.override);
        // Configuration and override are both in place before the restart, so the new run begins
        // with this case's values.
        Restart();
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic("x", c.prod), c.url);
    }
    // The override of the last case is still in force here, which is why the analytics address
    // starts with the loopback one.
    EXPECT_EQ(Velmora::GameUtils::AnalyticsManager::GetUrlEmpty("session"),
              "http://127.0.0.1:8765/v6/analytics/session");
}

// Before the first frame the platform is asked for its advertising identifier; one it gives is
// stored and goes with the next session; the desktop has none and answers so.
TEST_F(RequestManagerTest, TheAdvertisingIdentifierIsAskedForBeforeTheFirstFrame) {
    struct Platform : Engine::AdvertisingId {
        void Request(Answer answer) override {
            ++asked;
            // Answers from inside the request, so the identifier is already known when the first
            // frame ends.
            answer(id);
        }
        std::string id;
        int asked = 0;
    };
    // The empty identifier is the case of a platform that has none to give: it must be stored and
    // sent as empty, not left out of the comparison.
    for (const std::string id : {"38400000-8cf0-11bd-b23e-10b96e40000d", ""}) {
        SCOPED_TRACE(id);
        Platform platform;
        platform.id = id;
        Engine::AdvertisingId::SetCurrent(&platform);
        StartOffline();
        EXPECT_EQ(platform.asked, 0);
        Frames(1);
        EXPECT_EQ(platform.asked, 1);
        EXPECT_EQ(Root().dataManager->GetAdvertisingId(), id);
        EXPECT_EQ(EndSession()["device_advertising_id"], id);
        Stop();
        Engine::AdvertisingId::SetCurrent(nullptr);
        // The identifier is kept in the player data. Without a fresh folder the one from the first
        // pass could still be there in the second, which expects an empty one.
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(folder / "data");
    }
    // Starts with a marker that is not empty, so that a callback which is never called can be told
    // from one that answers with an empty identifier.
    std::string answer = "<none>";
    Engine::AdvertisingId::Current().Request([&](const std::string& id) { answer = id; });
    EXPECT_EQ(answer, "") << "the desktop has none";
}

TEST_F(RequestManagerTest, TwoRequestsDoneInOneFrameCompleteInThatFrameAndTheNext) {
    // The server holds its answers until the test lets them go, so both arrive between two frames.
    std::atomic<int> arrived{0};
    // Both flags are atomic because the handler runs on the server's threads while the test thread
    // goes on stepping frames.
    std::atomic<bool> release{false};
    Testing::HandlerServer server([&](const httplib::Request& request, httplib::Response& response) {
        ++arrived;
        // Holds this request open until the test sets release. Each of the two requests waits
        // here, so neither can finish before the other has arrived.
        Testing::StepUntil([] {}, [&] { return release.load(); });
        response.set_content(request.body, "application/json");
    });
    StartOffline();
    Frames(1);
    std::vector<std::string> answers;
    const std::string url = Testing::LoopbackUrl(server.Port(), "/echo");
    Requests().SendPost(url, "\"first\"",
                        [&](const std::optional<std::string>& body) { answers.push_back(*body); });
    Requests().SendPost(url, "\"second\"",
                        [&](const std::optional<std::string>& body) { answers.push_back(*body); });
    FramesUntil([&] { return arrived == 2; });
    // Both requests have reached the server but none is answered yet, so no callback may have run.
    ASSERT_TRUE(answers.empty());
    release = true;
    Testing::StepUntil([] {}, [&] { return server.Answered() == 2; });
    // Answered() counts on the server's side only. The pause gives both bodies time to reach the
    // client while no frame runs; without it the next frame might find one answer or none.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Both answers are waiting, yet one frame delivers just one of them, the request sent first.
    // The second follows a frame later.
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"\"first\""}));
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"\"first\"", "\"second\""}));
}

TEST_F(RequestManagerTest, ASilentServerEndsAtTheTimeoutWhileFramesGoOn) {
    Testing::SilentServer server;
    StartOffline();
    // A short limit keeps the test quick, yet leaves room for the more than 50 frames expected
    // below.
    Requests().timeout = 0.3f;
    int calls = 0;
    bool gotNull = false;
    Requests().SendPost(Testing::LoopbackUrl(server.Port()), "{}",
                        [&](const std::optional<std::string>& body) {
                            // Calls are counted apart from the null check, so a callback that ran
                            // twice in the same frame would show up as well.
                            ++calls;
                            gotNull = !body;
                        });
    // The baseline is taken once the request is on its way, so the difference counts only the
    // frames that ran while it was pending. A send that blocked the loop would leave it near zero.
    const long long before = harness->world.FrameCount();
    FramesUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNull);
    EXPECT_GT(harness->world.FrameCount() - before, 50); // the game went on meanwhile
}

TEST_F(RequestManagerTest, ErrorsGiveNullAndALogLineWhenRequestLogsAreOn) {
    config["activeLogs"] = 2;
    Velmora::GameUtils::VLManager::OverrideTestBuild(true); // log categories are a development build's
    // The two requests fail in different ways: this server completes the exchange with an error
    // status, while the closed port refuses the connection and gives no status at all. Callers see
    // an empty body for both, and only the log tells them apart.
    Testing::HandlerServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    StartOffline();
    Testing::LogCapture log;
    std::vector<std::optional<std::string>> answers;
    auto keep = [&](const std::optional<std::string>& body) { answers.push_back(body); };
    const std::string failing = Testing::LoopbackUrl(server.Port(), "/busy");
    const std::string refused = Testing::LoopbackUrl(Testing::ClosedPort(), "/none");
    Requests().SendPost(failing, "{\"a\":1}", keep);
    Requests().SendPost(refused, "{}", keep);
    FramesUntil([&] { return answers.size() == 2; });
    ASSERT_EQ(answers.size(), 2u);
    // Both answers must be empty, so these checks do not depend on which request finishes first.
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
    // The outgoing line carries the address and the body that was sent. The error lines below
    // carry the address, followed by the status where the server gave one.
    EXPECT_TRUE(log.Contains("[GameUtils - Request][POST] " + failing + " = {\"a\":1}"));
    EXPECT_TRUE(log.Contains("[GameUtils - Request][HttpRequest][ERROR] " + failing + " HTTP 503"));
    EXPECT_TRUE(log.Contains("[GameUtils - Request][HttpRequest][ERROR] " + refused));
}

} // namespace
} // namespace ToolkitTest
