/*
 * Gives game code single calls for sounds, music, haptics and a flash on the places' pads. The
 * sound and haptic calls find their manager through VLMANAGER each time and do nothing without it,
 * so callers need no checks of their own. FlashPlaces uses no manager: it tweens the colour of
 * each pad's first material.
 */
#include "Src/Scripts/Feedback.h"

#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"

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
    // The float in third place selects the overload that takes a pitch; the other one expects the
    // key there.
    PlayEffect(soundName, 1.0f, pitch, key, 0.03f);
}

void StartMusic(const std::string& musicName, float volume) {
    auto* sound = Sound();
    if (!sound) return;
    const GameUtils::AudioSource* music = sound->GetMusicAudiosource();
    // Tests for a clip rather than for playback, which is what leaves a paused theme alone.
    if (!music || !music->clip()) sound->PlayMusic(musicName, volume);
}

void LightImpact() {
    auto* root = VLBehaviour::VLMANAGER.Get();
    if (root && root->vibrationManager) root->vibrationManager->LightImpact(0.03f, "");
}

void FlashPlaces(const std::vector<Engine::Ref<Engine::Node>>& places) {
    static const Engine::Color Flash{1.0f, 0.55f, 0.45f, 1.0f};
    for (const auto& place : places) {
        auto* pad = place ? place->GetComponent<Engine::MeshRenderer>() : nullptr;
        // Past this test materials[0] exists, which the colour reads and writes below rely on.
        if (!pad || pad->materials.empty()) continue;
        // A flash still running ends first, so its colour is the pad's own again.
        Engine::Tweens::Kill(pad, true);
        const Engine::Color base = pad->materials[0].color;
        // Set at once, so only the way back to base is tweened. InQuad squares the elapsed share
        // of time: halfway through the 0.45 s the colour has come back only a quarter of the way.
        pad->materials[0].color = Flash;
        Engine::Tweens::ColorTo(
            pad, [pad] { return pad->materials[0].color; },
            [pad](const Engine::Color& c) { pad->materials[0].color = c; }, base, 0.45f)
            .SetEase(Engine::Ease::InQuad);
    }
}

} // namespace Velmora::Feedback
