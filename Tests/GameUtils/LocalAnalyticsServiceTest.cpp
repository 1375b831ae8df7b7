/*
 * Checks what becomes of analytics events. With no other service installed,
 * IAnalyticsService::Current() is the local one, which appends each event as a JSON line to a file
 * under the fixture's data folder, and the tests read that file back. Other tests install a
 * Recorder through SetCurrent and look at what reached it, and the last one steps the running tool
 * kit frame by frame to see when collection is switched on. The installed pointer is shared by the
 * whole process, so a test that sets it puts null back before its Recorder goes out of scope.
 */
#include "GameUtils/Scripts/LocalAnalyticsService.h"
#include "GameUtils/Scripts/IAnalyticsService.h"

#include "Tests/GameUtils/ToolkitFixture.h"
#include <functional>

namespace {

using Velmora::GameUtils::IAnalyticsService;
using Velmora::GameUtils::LocalAnalyticsService;

class LocalAnalyticsServiceTest : public ToolkitTest::ToolkitFixture {};

// An analytics service that records what reaches it; its dependency check answers when told.
struct Recorder : IAnalyticsService {
    void LogEvent(const std::string& name,
                  const std::vector<Velmora::GameUtils::AnalyticsParameter>&) override {
        names.push_back(name);
    }
    void CheckAndFixDependencies(std::function<void(bool)> done) override {
        ++checks;
        // Keeping the callback instead of calling it leaves the check pending, so a test can let
        // frames pass before it answers.
        answer = std::move(done);
    }
    void SetCollectionEnabled(bool enabled) override { collecting.push_back(enabled); }
    std::vector<std::string> names;
    int checks = 0;
    std::function<void(bool)> answer;
    std::vector<bool> collecting;
};

TEST_F(LocalAnalyticsServiceTest, EachEventIsOneJsonLineWithItsParameters) {
    IAnalyticsService::Current().LogEvent("vl_level_finished");
    // One parameter of each kind: text is written in quotes, the fraction and the integer bare,
    // and all three in the order given here.
    IAnalyticsService::Current().LogEvent(
        "ad_impression", {{"ad_platform", std::string("Mediation")}, {"value", 0.25}, {"count", int64_t{3}}});

    std::ifstream in(folder / "data" / LocalAnalyticsService::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"name":"vl_level_finished","parameters":{}})");
    EXPECT_EQ(lines[1],
              R"({"name":"ad_impression","parameters":{"ad_platform":"Mediation","value":0.25,"count":3}})");
}

TEST_F(LocalAnalyticsServiceTest, UnwritableFileIsLoggedAndPlayGoesOn) {
    std::filesystem::create_directories(folder / "data" /
                                        LocalAnalyticsService::FileName); // a folder in the way
    Testing::LogCapture log;
    IAnalyticsService::Current().LogEvent("vl_level_finished");
    EXPECT_TRUE(log.Contains("[Analytics] event \"vl_level_finished\" could not be written"));
}

TEST_F(LocalAnalyticsServiceTest, AnInstalledServiceReceivesTheEventsInstead) {
    Recorder recorder;
    IAnalyticsService::SetCurrent(&recorder);
    IAnalyticsService::Current().LogEvent("vl_3_level_reached");
    IAnalyticsService::SetCurrent(nullptr);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"vl_3_level_reached"});
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(LocalAnalyticsServiceTest, ACollectionSwitchedOffWritesNothing) {
    // A cast to a reference throws when another service is installed, so the test cannot go on
    // against the wrong object.
    auto& local = dynamic_cast<LocalAnalyticsService&>(IAnalyticsService::Current());
    local.SetCollectionEnabled(false);
    local.LogEvent("vl_level_finished");
    local.SetCollectionEnabled(true);
    // An event logged while collection is off is dropped, not held back: after switching on again
    // only this second one is in the file.
    local.LogEvent("vl_3_level_reached");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"vl_3_level_reached"});
}

// Before the first frame the service checks its dependencies; once that has answered, whatever
// the answer, its collection is switched on, in a later frame.
TEST_F(LocalAnalyticsServiceTest, TheServiceManagerSwitchesCollectionOnOnceTheCheckHasAnswered) {
    for (bool usable : {true, false}) {
        SCOPED_TRACE(usable);
        Recorder recorder;
        IAnalyticsService::SetCurrent(&recorder);
        Start();
        EXPECT_EQ(recorder.checks, 0);
        harness->Frames(1);
        ASSERT_EQ(recorder.checks, 1);
        harness->Frames(3);
        EXPECT_TRUE(recorder.collecting.empty()) << "not before the check has answered";
        // The answer is given between frames. Nothing may be switched at that moment; the next
        // frame must bring exactly one "true", even in the pass where the check answers false.
        recorder.answer(usable);
        EXPECT_TRUE(recorder.collecting.empty()) << "not from inside the answer";
        harness->Frames(1);
        EXPECT_EQ(recorder.collecting, std::vector<bool>{true});
        Stop();
        IAnalyticsService::SetCurrent(nullptr);
    }
}

} // namespace
