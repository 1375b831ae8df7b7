/*
 * Chooses the social service, a set factory's or the local one, and implements the local one,
 * whose completion waits in a queue until Update.
 */
#include "GameUtils/Scripts/Mmp/LocalSocialService.h"

#include "Engine/Log.h"

namespace Velmora::GameUtils {

namespace {
SocialService::Factory& CurrentFactory() {
    static SocialService::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<SocialService> SocialService::ForAppId(const std::string& appId) {
    if (CurrentFactory()) return CurrentFactory()(appId);
    return std::make_unique<LocalSocialService>();
}

void SocialService::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

// The flag is set before the completion is queued, so IsInitialized is already true when it runs.
// The second callback is not kept.
void LocalSocialService::Init(std::function<void()> onInitialized, std::function<void(bool)>) {
    initialized_ = true;
    queue_.Post("social initialised", std::move(onInitialized));
}

void LocalSocialService::ActivateApp() {
    Engine::Log::Info("[Social] app activated");
}

} // namespace Velmora::GameUtils
