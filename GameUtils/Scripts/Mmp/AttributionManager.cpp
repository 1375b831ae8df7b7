/*
 * Starts one attribution service and copies its deferred deep link answer into the shared
 * attribution data. Init creates and connects the service, Update lets it deliver its answers, and
 * DeferredDeeplinkCallback stores them. Until a service exists, events and consent passed in here
 * are dropped, not kept for later.
 */
#include "GameUtils/Scripts/Mmp/AttributionManager.h"

#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

#include <algorithm>
#include <cctype>

namespace Velmora::GameUtils {

namespace {
// The deep link key that flags an install through one of the service's links.
constexpr const char* ClickedLinkKey = "clicked_tracking_link";

// Compares without regard to case: "True" and "TRUE" count as true, while "1" and "yes" do not.
bool ReadsTrue(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value == "true";
}
} // namespace

std::string AttributionManager::API_KEY() {
    VLManager* root = VLMANAGER.Get();
    return root && root->vlConfig ? root->vlConfig->MmpApiKey : "";
}

void AttributionManager::Init() {
    // Init can be called again, from MmpManager and on each resume; an existing service makes it
    // do nothing, while an earlier try without a key is repeated.
    if (_service) return;
    const std::string key = API_KEY();
    if (key.empty()) {
        VLConfig::LogWarning("[Mmp] not init");
        return;
    }
    _service = AttributionService::ForApiKey(key);
    if (!_service) return;
    VLManager* root = VLMANAGER.Get();
    // The user id is handed over before Connect, so the service has it when it connects.
    _service->SetCustomerUserId(root && root->vlConfig ? root->vlConfig->deviceKey() : "");
    _service->Connect();
    _service->RequestDeferredDeeplink(
        [this](const AttributionService::DeepLinkData& data) { DeferredDeeplinkCallback(data); });
    _service->SubscribeToAdRevenue();
}

void AttributionManager::SendEvent(const std::string& eventName) {
    if (_service) _service->SendEvent(eventName);
}

void AttributionManager::SetConsent(bool consent) {
    if (!_service) return;
    if (consent)
        _service->OptIn();
    else
        _service->OptOut();
}

// Writes into the existing object instead of replacing it, because the analytics side holds the
// same pointer. Keys missing from the answer leave their fields as they were, and is_init becomes
// true even for an empty answer.
void AttributionManager::DeferredDeeplinkCallback(const AttributionService::DeepLinkData& data) {
    AttributionData& attribution = *attributionData;
    attribution.is_init = true;
    const std::pair<const char*, std::optional<std::string>*> texts[] = {
        {"advertising_id", &attribution.advertising_id},
        {"ad_network", &attribution.ad_network},
        {"campaign_id", &attribution.campaign_id},
        {"campaign_name", &attribution.campaign_name},
        {"site_id", &attribution.site_id},
        {"referrer", &attribution.referrer},
        {"deferred_deeplink_url", &attribution.deferred_deeplink_url}};
    for (const auto& [key, field] : texts)
        if (auto it = data.find(key); it != data.end()) *field = it->second;
    if (auto it = data.find(ClickedLinkKey); it != data.end())
        attribution.clicked_attribution_link = ReadsTrue(it->second);
    if (auto it = data.find("is_first_session"); it != data.end())
        attribution.is_first_session = ReadsTrue(it->second);
}

void AttributionManager::Update() {
    if (_service) _service->Update();
}

void AttributionManager::OnApplicationPause(bool paused) {
    // Only a resume gets here, and only on an active component, so a manager that has not been
    // activated is not started by it.
    if (!paused && IsActiveAndEnabled()) Init();
}

} // namespace Velmora::GameUtils
