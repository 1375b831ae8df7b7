#pragma once
#include "GameUtils/Scripts/AttributionData.h"
#include "GameUtils/Scripts/Mmp/AttributionService.h"
#include "GameUtils/Scripts/Mmp/MmpBaseManager.h"

#include <memory>

namespace Velmora::GameUtils {

// The attribution service's manager: starts it once (with the configured API key), passes
// events and consent to it, and keeps how the install was acquired (attributionData, reported
// with every analytics upload).
class AttributionManager : public MmpBaseManager {
    ENGINE_COMPONENT(AttributionManager)
public:
    // Shared with the analytics session, which reports it as it stands when sent.
    std::shared_ptr<AttributionData> attributionData = std::make_shared<AttributionData>();

    // The configured key (VLConfig::MmpApiKey).
    static std::string API_KEY();

    void Init() override;
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;
    void DeferredDeeplinkCallback(const AttributionService::DeepLinkData& data);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    // Does nothing (the base's destroy step is not wanted here).
    void OnDestroy() override {}

    bool IsStarted() const { return _service != nullptr; }

private:
    std::unique_ptr<AttributionService> _service;
};

} // namespace Velmora::GameUtils
