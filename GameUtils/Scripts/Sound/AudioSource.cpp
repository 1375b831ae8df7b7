/*
 * Plays a node's sounds through a device voice while keeping the settings in its own fields.
 * Setters store the value first and pass it on only if a live voice exists; Voice makes one on
 * demand and ApplyAll then copies the stored settings to it. Sources that have not been asked to
 * play therefore need no voice. Custom roll-off is worked out here and folded into the voice's
 * volume, so whatever changes distance, blend or curve has to apply the volume again.
 */
#include "GameUtils/Scripts/Sound/AudioSource.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Velmora::GameUtils {

AudioSource::~AudioSource() {
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().ReleaseVoice(voice);
}

void AudioSource::Fields(Engine::FieldIO& io) {
    io("clip", _clip);
    io("volume", _volume);
    io("pitch", _pitch);
    io("loop", _loop);
    io("mute", _mute);
    io("spatialBlend", _spatialBlend);
    io("minDistance", _minDistance);
    io("maxDistance", _maxDistance);
    io("rolloffMode", _rolloffMode);
    io("customRolloff", _customRolloff);
}

// A voice belongs to the generation it was made in. Once that number changes, the old id counts as
// no voice and is not handed to the present device.
Engine::VoiceId AudioSource::LiveVoice() const {
    return _voiceGeneration == SoundOutput::Generation() ? _voice : Engine::VoiceId{};
}

// Replaces a voice of an earlier generation as well as making the first one; the full set of
// settings is applied because the new voice knows none of them.
Engine::VoiceId AudioSource::Voice() {
    if (Engine::VoiceId voice = LiveVoice()) return voice;
    _voice = SoundOutput::Device().CreateVoice();
    _voiceGeneration = SoundOutput::Generation();
    ApplyAll(_voice);
    return _voice;
}

void AudioSource::ApplyAll(Engine::VoiceId voice) {
    Engine::AudioDevice& device = SoundOutput::Device();
    device.SetPitch(voice, _pitch);
    device.SetLoop(voice, _loop);
    device.SetMute(voice, _mute);
    device.SetSpatialBlend(voice, _spatialBlend);
    if (Engine::Node* node = GetNode()) device.SetPosition(voice, node->Position());
    ApplyDistance(voice);
    ApplyVolume(voice);
    // Asking for the clip here reads its samples if nothing has yet, so the first play may bear
    // the cost of loading.
    device.SetClip(voice, _clip ? _clip->Clip() : nullptr);
}

void AudioSource::ApplyDistance(Engine::VoiceId voice) {
    Engine::AudioDevice& device = SoundOutput::Device();
    if (_rolloffMode == AudioRolloffMode::Custom) {
        // The device's own fade is neutral at min = max; the curve is applied to the volume.
        device.SetRolloff(voice, Engine::RolloffMode::Logarithmic);
        // The minimum distance plays no part in this mode; a changed value takes effect once
        // another mode is set.
        device.SetMinDistance(voice, _maxDistance);
        device.SetMaxDistance(voice, _maxDistance);
        return;
    }
    device.SetRolloff(voice, _rolloffMode == AudioRolloffMode::Linear ? Engine::RolloffMode::Linear
                                                                      : Engine::RolloffMode::Logarithmic);
    device.SetMinDistance(voice, _minDistance);
    device.SetMaxDistance(voice, _maxDistance);
}

void AudioSource::ApplyVolume(Engine::VoiceId voice) {
    Engine::AudioDevice& device = SoundOutput::Device();
    float gain = _volume;
    const float blend = std::clamp(_spatialBlend, 0.0f, 1.0f);
    if (_rolloffMode == AudioRolloffMode::Custom && blend > 0 && GetNode()) {
        const float distance = glm::distance(GetNode()->Position(), device.Listener().position);
        // The curve counts in proportion to the blend. With volume 0.8, blend 0.5 and a curve gain
        // of 0.4, the result is 0.8 * (0.5 + 0.5 * 0.4) = 0.56.
        gain *= (1 - blend) + blend * CustomRolloffGain(distance);
    }
    device.SetVolume(voice, gain);
}

// An empty curve leaves the volume alone, and a maximum distance of 0 or less reads the curve at
// 1. With the default curve and maximum of 500, a distance of 125 gives x = 0.25 and gain 0.75.
// Where two points share an x, that exact x takes the earlier point's gain.
float AudioSource::CustomRolloffGain(float distance) const {
    if (_customRolloff.empty()) return 1;
    const float x = _maxDistance > 0 ? distance / _maxDistance : 1;
    if (x <= _customRolloff.front().x) return _customRolloff.front().y;
    for (size_t i = 1; i < _customRolloff.size(); ++i) {
        const glm::vec2 a = _customRolloff[i - 1], b = _customRolloff[i];
        if (x > b.x) continue;
        return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
    return _customRolloff.back().y;
}

// The voice itself is kept, so playing again after enabling reuses it.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    Engine::VoiceId voice = LiveVoice();
    if (!voice || _spatialBlend <= 0) return;
    SoundOutput::Device().SetPosition(voice, GetNode()->Position());
    // The device does not know the curve, so its gain must follow the changing distance to the
    // listener here.
    if (_rolloffMode == AudioRolloffMode::Custom) ApplyVolume(voice);
}

void AudioSource::SetClip(std::shared_ptr<AudioClipResource> clip) {
    _clip = std::move(clip);
    if (Engine::VoiceId voice = LiveVoice())
        SoundOutput::Device().SetClip(voice, _clip ? _clip->Clip() : nullptr);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (Engine::VoiceId voice = LiveVoice()) ApplyVolume(voice);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().SetPitch(voice, pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().SetLoop(voice, loop);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().SetMute(voice, mute);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = blend;
    if (Engine::VoiceId voice = LiveVoice()) {
        SoundOutput::Device().SetSpatialBlend(voice, blend);
        // LateUpdate sends no position while the blend is 0, so the device may hold an old one
        // when the source turns 3D.
        if (GetNode()) SoundOutput::Device().SetPosition(voice, GetNode()->Position());
        ApplyVolume(voice);
    }
}

void AudioSource::SetMinDistance(float distance) {
    _minDistance = distance;
    if (Engine::VoiceId voice = LiveVoice()) ApplyDistance(voice);
}

void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = distance;
    if (Engine::VoiceId voice = LiveVoice()) {
        ApplyDistance(voice);
        // The custom curve is measured in fractions of this distance, so its gain changes too.
        ApplyVolume(voice);
    }
}

void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
    _rolloffMode = mode;
    if (Engine::VoiceId voice = LiveVoice()) {
        ApplyDistance(voice);
        // Leaving Custom must also take the curve's gain back out of the volume, or it would add
        // to the device's own fade.
        ApplyVolume(voice);
    }
}

void AudioSource::SetCustomRolloff(std::vector<glm::vec2> curve) {
    _customRolloff = std::move(curve);
    if (Engine::VoiceId voice = LiveVoice()) ApplyVolume(voice);
}

// The check comes before Voice(), so a refused call makes no voice.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Engine::Log::Warning("an inactive audio source cannot play", GetNode() ? GetNode()->Name() : "");
        return;
    }
    SoundOutput::Device().Play(Voice());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClipResource>& clip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Engine::Log::Warning("an inactive audio source cannot play", GetNode() ? GetNode()->Name() : "");
        return;
    }
    SoundOutput::Device().PlayOneShot(Voice(), clip ? clip->Clip() : nullptr, volumeScale);
}

// Pausing, resuming and stopping use the live voice, as making one just to silence it would serve
// nothing.
void AudioSource::Pause() {
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().Pause(voice);
}

void AudioSource::UnPause() {
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().UnPause(voice);
}

void AudioSource::Stop() {
    if (Engine::VoiceId voice = LiveVoice()) SoundOutput::Device().Stop(voice);
}

bool AudioSource::IsPlaying() const {
    Engine::VoiceId voice = LiveVoice();
    return voice && SoundOutput::Device().IsPlaying(voice);
}

bool AudioSource::IsPaused() const {
    Engine::VoiceId voice = LiveVoice();
    return voice && SoundOutput::Device().IsPaused(voice);
}

} // namespace Velmora::GameUtils
