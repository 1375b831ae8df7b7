#pragma once
#include <cstdint>
#include <functional>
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
    // Checks, and repairs where it can, what the service needs on the device; done is called
    // once, from inside the call or later, with whether the service is usable.
    virtual void CheckAndFixDependencies(std::function<void(bool usable)> done) = 0;
    // Switches the service's data collection; events sent while it is off are not collected.
    virtual void SetCollectionEnabled(bool enabled) = 0;

    static IAnalyticsService& Current();
    // Null puts the local event file back.
    static void SetCurrent(IAnalyticsService* service);
};

} // namespace Velmora::GameUtils
