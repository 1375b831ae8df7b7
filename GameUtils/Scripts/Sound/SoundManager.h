#pragma once
#include "Engine/Node.h"
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"
#include "GameUtils/Scripts/Sound/AudioClipResource.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"
#include "GameUtils/Scripts/Sound/SoundElement.h"
#include "GameUtils/Scripts/Sound/SoundResourcesManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Velmora::GameUtils {

// The tool kit's sound player. Effects play by name on channels: one per channel key (the
// effect name followed by the caller's key), made on first use from pfSoundElement and reused,
// each refusing a new play within its delta seconds of game time. One music channel.
class SoundManager : public BaseManager {
    ENGINE_COMPONENT(SoundManager)
public:
    struct SoundEffectSetup {
        float delta = 0.03f;
        std::string key;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        // When given, the channel moves under this node and plays in 3D.
        Engine::Node* spacialParent = nullptr;
        float spacialMaxDistance = 10;
    };

    // The effect channel template, kept inactive so it never plays itself.
    Engine::Ref<SoundElement> pfSoundElement;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;

    // Effects: the source that played, or null (switched off, unknown name, rate-limited).
    AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                            Engine::Node* spacialParent, float spacialMaxDistance, bool loop = false,
                            const std::string& key = "", float delta = 0.03f);
    AudioSource* PlayEffect(const std::string& soundName, float volume = 1, const std::string& key = "",
                            float delta = 0.03f);
    AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                            const std::string& key = "", float delta = 0.03f);
    // Keeps a literal key from binding to the loop flag.
    AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const char* key,
                            float delta = 0.03f);
    AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                            const std::string& key = "", float delta = 0.03f);
    AudioSource* PlayEffect(const std::string& soundName, const SoundEffectSetup& setup);

    // By channel key (an effect played with the empty key: its name).
    void PauseEffect(const std::string& name);
    void UnPauseEffect(const std::string& name);
    void StopEffect(const std::string& name);
    AudioSource* GetEffectAudioSource(const std::string& name);

    std::shared_ptr<AudioClipResource> GetEffectAudioClip(const std::string& soundName) const;
    std::shared_ptr<AudioClipResource> GetMusicAudioClip(const std::string& soundName) const;

    bool CanEffects() const;
    bool AreEffectsEnabled() const;
    float GetEffectsVolume() const;
    void SetEffectsVolume(float volume);
    void EnableEffects(bool enable);
    void ToggleEffects();

    void PlayMusic(const std::string& musicName, float volume = 0.5f);
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    AudioSource* GetMusicAudiosource() const { return _audioSourceMusics.Get(); }
    bool CanMusic() const;
    bool IsMusicEnabled() const;
    float GetMusicVolume() const;
    // 0 or more is stored as the player's music volume; then the channel gets the last
    // requested volume times the stored one.
    void SetMusicVolume(float volume = -1);
    void EnableMusic(bool enable);
    void ToggleMusic();
    void CheckStartStopMusic();

    // A child node named name (or after T when empty) carrying a new T.
    template <class T> T* AddChildComponent(const std::string& name = "") {
        Engine::Node* child = GetNode()->CreateChild(name.empty() ? T::StaticTypeName() : name);
        return child->AddComponent<T>();
    }

    // Live channels by channel key (tests, diagnostics).
    size_t EffectChannelCount() const { return _effects.size(); }

private:
    SoundElement* MakeChannel(const std::string& soundName, const std::string& channelKey);

    Engine::Ref<AudioSource> _audioSourceMusics;
    std::unordered_map<std::string, Engine::Ref<SoundElement>> _effects;
    Engine::Ref<SoundResourcesManager> _rc;
    float _targetMusicVolume = 0;
};

} // namespace Velmora::GameUtils
