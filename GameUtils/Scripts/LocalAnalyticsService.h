#pragma once
#include "GameUtils/Scripts/IAnalyticsService.h"

#include <filesystem>

namespace Velmora::GameUtils {

// Stand-in for the analytics service: appends each event as one JSON line,
// {"name": ..., "parameters": {...}}, to "analytics-events.jsonl" in the data folder (looked up
// at every event, so a moved data folder takes the next one). A failed write logs an error.
// It needs nothing on the device, and collects while its collection is on (as it starts).
class LocalAnalyticsService final : public IAnalyticsService {
public:
    static constexpr const char* FileName = "analytics-events.jsonl";

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void CheckAndFixDependencies(std::function<void(bool usable)> done) override;
    void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    bool CollectionEnabled() const { return collecting_; }
    static std::filesystem::path File();

private:
    bool collecting_ = true;
};

} // namespace Velmora::GameUtils
