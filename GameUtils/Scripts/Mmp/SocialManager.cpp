/*
 * Starts the social service on waking when an application id is configured, and pumps it every
 * frame so that its callbacks arrive. Without an id nothing is created and the callbacks do
 * nothing.
 */
#include "GameUtils/Scripts/Mmp/SocialManager.h"

#include "Engine/Log.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void SocialManager::Awake() {
    VLManager* root = VLMANAGER.Get();
    if (!root) return;
    root->socialManager = this;
    const std::string appId = root->vlConfig ? root->vlConfig->SocialAppId : "";
    if (appId.empty()) {
        VLConfig::LogWarning("[Social] not init: no social-network application id");
        return;
    }
    _isEnable = true;
    _service = SocialService::ForAppId(appId);
    if (!_service) return;
    // A service that is already initialised gets no second Init; its activation is reported
    // directly.
    if (_service->IsInitialized())
        InitCallback();
    else
        _service->Init([this] { InitCallback(); }, [this](bool isGameShown) { OnHideGame(isGameShown); });
}

void SocialManager::Update() {
    if (_service) _service->Update();
}

void SocialManager::InitCallback() {
    if (!_isEnable || !_service) return;
    // The completion carries no result, so success is asked for here.
    if (_service->IsInitialized())
        _service->ActivateApp();
    else
        Engine::Log::Error("[Social] the social-network SDK failed to initialise");
}

void SocialManager::OnHideGame(bool isGameShown) {
    if (!_isEnable) return;
    // Covered (false) sets the time scale to 0, uncovered (true) sets it to 1, whatever it was
    // before.
    if (Engine::World* world = GetWorld()) world->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

} // namespace Velmora::GameUtils
