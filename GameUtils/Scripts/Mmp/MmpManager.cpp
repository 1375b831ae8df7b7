/*
 * Registers itself with the root on waking, adds the configured attribution service, and passes
 * start, events and consent to the services in the order they were added. Awake has to run before
 * Init for the configured service to be started.
 */
#include "GameUtils/Scripts/Mmp/MmpManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/Mmp/AttributionManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <algorithm>

namespace Velmora::GameUtils {

void MmpManager::Fields(Engine::FieldIO& io) {
    io("attributionManager", attributionManager);
}

void MmpManager::Awake() {
    auto* root = VLMANAGER.Get();
    if (!root) return;
    root->mmpManager = this;
    // The data object is shared even when attribution is switched off; it then simply stays
    // unfilled by this service.
    if (attributionManager && root->analyticsManager)
        root->analyticsManager->SetAttribution(attributionManager->attributionData);
    if (attributionManager && root->vlConfig && root->vlConfig->MmpAttribution)
        AddMmp(attributionManager.Get());
}

void MmpManager::Init() {
    for (auto& service : _mmps) {
        if (!service) continue;
        service->GetNode()->SetActive(true);
        service->Init();
    }
    // Handlers may unsubscribe while being called: run a copy.
    auto handlers = _onMmpsInit;
    for (auto& subscription : handlers)
        subscription.handler();
    // Set after the handlers have run, so during the first Init they still see IsInit() as false.
    _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (auto& service : _mmps)
        if (service) service->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (auto& service : _mmps)
        if (service) service->SetConsent(consent);
}

int MmpManager::AddOnMmpsInit(Handler handler) {
    // Ids start at 1 and are not reused, so removing one twice does no harm to later
    // subscriptions.
    int id = _nextHandlerId++;
    _onMmpsInit.push_back({id, std::move(handler)});
    return id;
}

void MmpManager::RemoveOnMmpsInit(int handlerId) {
    std::erase_if(_onMmpsInit, [handlerId](const Subscription& s) { return s.id == handlerId; });
}

} // namespace Velmora::GameUtils
