/*
 * Start asks the service for a dependency check, and the reply is queued in _answers until Update
 * delivers it.
 */
#include "GameUtils/Scripts/AnalyticsServiceManager.h"

#include "Engine/Log.h"
#include "GameUtils/Scripts/IAnalyticsService.h"

namespace Velmora::GameUtils {

void AnalyticsServiceManager::Start() {
    Engine::Ref<AnalyticsServiceManager> self(this);
    IAnalyticsService::Current().CheckAndFixDependencies([self](bool usable) {
        // The reply may come after the manager is gone; there is then no queue to post to, so it
        // is dropped.
        if (!self) return;
        self->_answers.Post("analytics dependencies", [usable] {
            if (!usable)
                Engine::Log::Warning("[GameUtils - Analytics] the analytics service's dependencies could "
                                     "not be resolved; its collection is switched on anyway");
            IAnalyticsService::Current().SetCollectionEnabled(true);
        });
    });
}

void AnalyticsServiceManager::Update() {
    _answers.Deliver();
}

} // namespace Velmora::GameUtils
