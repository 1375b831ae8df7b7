#include "GameUtils/Scripts/LocalAnalyticsService.h"
#include "GameUtils/Scripts/IAnalyticsService.h"
#include "Tests/GameUtils/ToolkitFixture.h"

namespace {

using Velmora::GameUtils::IAnalyticsService;
using Velmora::GameUtils::LocalAnalyticsService;

class LocalAnalyticsServiceTest : public ToolkitTest::ToolkitFixture {};

TEST_F(LocalAnalyticsServiceTest, EachEventIsOneJsonLineWithItsParameters) {
    IAnalyticsService::Current().LogEvent("vl_level_finished");
    IAnalyticsService::Current().LogEvent(
        "ad_impression", {{"ad_platform", std::string("Mediation")}, {"value", 0.25}, {"count", int64_t{3}}});

    std::ifstream in(folder / "data" / LocalAnalyticsService::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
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
    struct Recorder : IAnalyticsService {
        void LogEvent(const std::string& name,
                      const std::vector<Velmora::GameUtils::AnalyticsParameter>&) override {
            names.push_back(name);
        }
        std::vector<std::string> names;
    } recorder;
    IAnalyticsService::SetCurrent(&recorder);
    IAnalyticsService::Current().LogEvent("vl_3_level_reached");
    IAnalyticsService::SetCurrent(nullptr);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"vl_3_level_reached"});
    EXPECT_TRUE(EventNames().empty());
}

} // namespace
