#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Velmora::GameUtils {

// One named value of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

// The analytics service: receives the tool kit's few named events. The process has one
// current service; without one set, events go to the local event file (LocalAnalyticsService).
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;

    static IAnalyticsService& Current();
    // Null puts the local event file back.
    static void SetCurrent(IAnalyticsService* service);
};

} // namespace Velmora::GameUtils
