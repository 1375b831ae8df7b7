/*
 * Holds the process's current analytics service. The pointer is not owned, so a service must stay
 * alive until it is replaced.
 */
#include "GameUtils/Scripts/IAnalyticsService.h"

#include "GameUtils/Scripts/LocalAnalyticsService.h"

namespace Velmora::GameUtils {

namespace {
IAnalyticsService* g_current = nullptr;
}

IAnalyticsService& IAnalyticsService::Current() {
    // Built on the first call and kept, so its collection switch outlasts a replacement.
    static LocalAnalyticsService local;
    return g_current ? *g_current : local;
}

void IAnalyticsService::SetCurrent(IAnalyticsService* service) {
    g_current = service;
}

} // namespace Velmora::GameUtils
