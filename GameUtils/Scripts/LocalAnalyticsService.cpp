/*
 * Writes analytics events to a local file, one JSON object per line. LogEvent checks the
 * collection switch, builds the object, turns it into text and only then opens the file, so an
 * event that cannot be serialised leaves no partial line.
 */
#include "GameUtils/Scripts/LocalAnalyticsService.h"

#include "Engine/Device/DataFolder.h"
#include "Engine/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Velmora::GameUtils {

std::filesystem::path LocalAnalyticsService::File() {
    return Engine::DataFolder::Path() / FileName;
}

void LocalAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    // "parameters" starts as an empty object, so an event without parameters still writes {}. An
    // event "start" with level = 3 gives {"name":"start","parameters":{"level":3}}; of two
    // parameters with the same name the later one wins.
    nlohmann::ordered_json line = {{"name", name}, {"parameters", nlohmann::ordered_json::object()}};
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { line["parameters"][p.name] = v; }, p.value);
    const std::filesystem::path file = File();
    std::string text;
    try {
        // dump throws on text that is not valid UTF-8; the event is then logged and dropped.
        text = line.dump();
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error(std::string("[Analytics] event \"") + name + "\" not written: " + e.what());
        return;
    }
    std::ofstream out(file, std::ios::app);
    out << text << '\n';
    if (!out) Engine::Log::Error("[Analytics] event \"" + name + "\" could not be written", file.string());
}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(bool usable)> done) {
    if (done) done(true);
}

} // namespace Velmora::GameUtils
