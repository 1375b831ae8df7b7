#pragma once
#include "GameUtils/Scripts/Ads/CallbackQueue.h"
#include "GameUtils/Scripts/BaseManager.h"

namespace Velmora::GameUtils {

// Switches the analytics service on: before the first frame it asks the service to check its
// dependencies, and once that is done, whatever the outcome, enables its data collection. The
// root does not refer to it.
class AnalyticsServiceManager : public BaseManager {
    ENGINE_COMPONENT(AnalyticsServiceManager)
public:
    void Start() override;
    // The check's answer reaches the service in a later frame than the one it came in.
    void Update() override;

private:
    CallbackQueue _answers;
};

} // namespace Velmora::GameUtils
