#pragma once
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/RequestManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"
#include "Tests/Support/LoopbackServers.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ToolkitTest {

// A tool kit run whose analytics server is the given base address, with short request bounds.
class AnalyticsFixture : public ToolkitFixture {
protected:
    void StartWith(const std::string& base) {
        config["URL_PROD"] = base;
        config["DEV_MODE"] = false;
        Start();
        Requests().connectTimeout = 1;
        Requests().timeout = 1;
    }
    // A base address where nothing listens: records stay in the outbox, read back from there.
    void StartOffline() { StartWith(Testing::LoopbackUrl(Testing::ClosedPort(), "/v")); }

    Velmora::GameUtils::AnalyticsManager& Analytics() { return *Root().analyticsManager; }
    Velmora::GameUtils::RequestManager& Requests() { return *Root().requestManager; }
    Velmora::GameUtils::AdsManager& Ads() { return *Root().adsManager; }
    void Frames(int n, double dt = Testing::Harness::Frame) { harness->Frames(n, dt); }
    void Pause(bool paused) { harness->world.Pause(paused); }
    void Quit() { harness->world.Quit(); }
    // Frames (with a real pause between them) until done, or a few seconds.
    void FramesUntil(const std::function<bool()>& done) {
        Testing::StepUntil([&] { Frames(1); }, done);
    }

    std::size_t Pending() { return Analytics().Outbox().Store().Count(); }
    // The records waiting in the outbox, oldest first.
    std::vector<nlohmann::ordered_json> Kept() {
        std::vector<nlohmann::ordered_json> records;
        for (const auto& record : Analytics().Outbox().Store().All())
            records.push_back(nlohmann::ordered_json::parse(record.body));
        return records;
    }
    // Ends the session now (a pause) and gives its record, read back from the outbox.
    nlohmann::ordered_json EndSession() {
        Pause(true);
        return Kept().back();
    }
};

inline std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

} // namespace ToolkitTest
