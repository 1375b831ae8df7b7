#include "Src/Scripts/Feedback.h"

#include "Engine/Random.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "GameUtils/Scripts/VibrationManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora::Feedback {

namespace {
GameUtils::SoundManager* Sound() {
    auto* root = VLBehaviour::VLMANAGER.Get();
    return root ? root->soundManager.Get() : nullptr;
}
} // namespace

void PlayEffect(const std::string& soundName, float volume, const std::string& key, float delta) {
    if (auto* sound = Sound()) sound->PlayEffect(soundName, volume, key, delta);
}

void PlayEffect(const std::string& soundName, float volume, float pitch, const std::string& key,
                float delta) {
    if (auto* sound = Sound()) sound->PlayEffect(soundName, volume, pitch, key, delta);
}

void PlayEffectVaried(const std::string& soundName, const std::string& key) {
    // Drawn even without a sound player, so a seeded run deals the same boards either way.
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    PlayEffect(soundName, 1.0f, pitch, key, 0.03f);
}

void LightImpact() {
    auto* root = VLBehaviour::VLMANAGER.Get();
    if (root && root->vibrationManager) root->vibrationManager->LightImpact(0.03f, "");
}

} // namespace Velmora::Feedback
