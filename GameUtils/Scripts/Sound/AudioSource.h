#pragma once
#include "Engine/Audio/VoiceId.h"
#include "Engine/Component.h"
#include "GameUtils/Scripts/Sound/AudioClipResource.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace Velmora::GameUtils {

// How a 3D source fades with distance. Custom follows the source's own curve.
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// A sound source on a node: its own clip (Play, looping if asked) and any number of overlapping
// one-shots, through a voice of SoundOutput's device made on first use. A 3D source (spatial
// blend above 0) follows its node's world position every frame. Disabling it stops its sounds.
class AudioSource : public Engine::Component {
    ENGINE_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    void Fields(Engine::FieldIO& io) override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::shared_ptr<AudioClipResource>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClipResource> clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float maxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);
    AudioRolloffMode rolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode);
    // Custom roll-off: points (distance / maxDistance, gain), in rising distance; straight lines
    // between them, the end values beyond them.
    const std::vector<glm::vec2>& customRolloff() const { return _customRolloff; }
    void SetCustomRolloff(std::vector<glm::vec2> curve);
    float CustomRolloffGain(float distance) const;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClipResource>& clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    // The voice, made on first use (tests read the device through it).
    Engine::VoiceId Voice();

private:
    void ApplyAll(Engine::VoiceId voice);
    void ApplyVolume(Engine::VoiceId voice);
    void ApplyDistance(Engine::VoiceId voice);
    Engine::VoiceId LiveVoice() const;

    std::shared_ptr<AudioClipResource> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    std::vector<glm::vec2> _customRolloff{{0, 1}, {1, 0}};

    Engine::VoiceId _voice;
    uint64_t _voiceGeneration = 0; // SoundOutput's generation the voice belongs to
};

} // namespace Velmora::GameUtils
