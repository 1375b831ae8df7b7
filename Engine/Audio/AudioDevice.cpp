/*
 * Keeps the voices' settings, clips and pause flags, and leaves the sounds themselves to the
 * backend's virtual calls. An id names a slot and a generation, and Find turns it into a voice or
 * null, which is how calls on dead ids fall through. Setters go through Modify, which stores the
 * value and then has the backend refresh the voice's sounds. The paused flag and the backend's
 * pause state are changed together, so a voice's flag tells whether its sounds were held by the
 * game.
 */
#include "Engine/Audio/AudioDevice.h"

#include "Engine/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// Keeps pitch above zero: a sound at pitch 0 would make no headway and so would not end.
constexpr float kMinPitch = 0.01f;

// Needed before clamp and max, whose comparisons don't filter out NaN.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}
} // namespace

VoiceId AudioDevice::CreateVoice() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // Bumping the generation on reuse cuts off old ids: if slot 3 was released at generation 5,
    // its next voice is {3, 6} and a kept {3, 5} no longer matches.
    ++slot.generation;
    if (slot.generation == 0) ++slot.generation; // wrapped: 0 means "no voice"
    slot.alive = true;
    slot.voice = Voice{};
    ++liveVoices_;
    return VoiceId{index, slot.generation};
}

void AudioDevice::ReleaseVoice(VoiceId id) {
    if (!Find(id)) return;
    // Done while the slot still holds this voice. The reset after it drops the voice's hold on its
    // clip, and only then is the slot offered for reuse.
    StopSounds(id, true);
    Slot& slot = slots_[id.index];
    slot.alive = false;
    slot.voice = Voice{};
    freeSlots_.push_back(id.index);
    --liveVoices_;
}

bool AudioDevice::IsAlive(VoiceId id) const {
    return Find(id) != nullptr;
}

AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const AudioDevice*>(this)->Find(id));
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.alive && slot.generation == id.generation ? &slot.voice : nullptr;
}

// Changes the stored settings first and then passes the result on, so sounds under way follow at
// once and later ones start from the same values.
template <class Change> void AudioDevice::Modify(VoiceId id, Change change) {
    Voice* voice = Find(id);
    if (!voice) return;
    change(voice->settings);
    RefreshSounds(id, voice->settings);
}

std::optional<VoiceSettings> AudioDevice::Settings(VoiceId id) const {
    const Voice* voice = Find(id);
    if (!voice) return std::nullopt;
    return voice->settings;
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
    Modify(id, [&](VoiceSettings& s) { s.volume = std::clamp(Finite(volume, 0), 0.0f, 1.0f); });
}
void AudioDevice::SetPitch(VoiceId id, float pitch) {
    Modify(id, [&](VoiceSettings& s) { s.pitch = std::max(Finite(pitch, 1), kMinPitch); });
}
void AudioDevice::SetLoop(VoiceId id, bool loop) {
    Modify(id, [&](VoiceSettings& s) { s.loop = loop; });
}
void AudioDevice::SetMute(VoiceId id, bool mute) {
    Modify(id, [&](VoiceSettings& s) { s.mute = mute; });
}
void AudioDevice::SetSpatialBlend(VoiceId id, float blend) {
    Modify(id, [&](VoiceSettings& s) { s.spatialBlend = std::clamp(Finite(blend, 0), 0.0f, 1.0f); });
}
void AudioDevice::SetPosition(VoiceId id, glm::vec3 position) {
    // One bad coordinate rejects the whole position, and the voice stays where it was.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    Modify(id, [&](VoiceSettings& s) { s.position = position; });
}
void AudioDevice::SetMinDistance(VoiceId id, float distance) {
    Modify(id, [&](VoiceSettings& s) { s.minDistance = std::max(Finite(distance, 1), 0.0f); });
}
void AudioDevice::SetMaxDistance(VoiceId id, float distance) {
    Modify(id, [&](VoiceSettings& s) { s.maxDistance = std::max(Finite(distance, 500), 0.0f); });
}
void AudioDevice::SetRolloff(VoiceId id, RolloffMode rolloff) {
    Modify(id, [&](VoiceSettings& s) { s.rolloff = rolloff; });
}

void AudioDevice::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    Voice* voice = Find(id);
    if (!voice) return;
    // Stops only the own clip. The paused flag is left alone, so held one-shots stay held.
    StopSounds(id, false);
    voice->clip = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioDevice::Clip(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->clip : nullptr;
}

void AudioDevice::SetListener(const AudioListener& listener) {
    listener_ = listener;
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        // Voices with a blend of 0 are left out of the refresh when the listener moves.
        if (slot.alive && slot.voice.settings.spatialBlend > 0)
            RefreshSounds(VoiceId{index, slot.generation}, slot.voice.settings);
    }
}

void AudioDevice::Play(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice) return;
    if (!voice->clip) {
        Log::Warning("Play on a voice that has no clip", Name());
        return;
    }
    // The old own clip goes before the voice is resumed, otherwise it could sound again for a
    // moment. What the resume lets go on are the one-shots.
    StopSounds(id, false);
    if (voice->paused) {
        PauseSounds(id, false);
        voice->paused = false;
    }
    StartSound(id, voice->settings, voice->clip, false, 1);
}

void AudioDevice::PlayOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* voice = Find(id);
    if (!voice) return;
    if (!clip) {
        Log::Warning("One-shot play without a clip", Name());
        return;
    }
    if (voice->paused) {
        PauseSounds(id, false);
        voice->paused = false;
    }
    // The scale has no upper limit: 2 is passed on as 2, while a negative value becomes 0 and a
    // non-finite one becomes 1.
    StartSound(id, voice->settings, std::move(clip), true, std::max(Finite(volumeScale, 1), 0.0f));
}

void AudioDevice::Pause(VoiceId id) {
    Voice* voice = Find(id);
    // A voice without sounds can't be paused, so pausing it first doesn't hold back a later sound.
    if (!voice || voice->paused || !HasSounds(id)) return;
    PauseSounds(id, true);
    voice->paused = true;
}

void AudioDevice::Suspend(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        const VoiceId id{index, slot.generation};
        // Leaves the voice's own paused flag untouched. A voice the game paused is skipped both on
        // the way in and on the way out, so coming back to the foreground doesn't start it.
        if (slot.alive && !slot.voice.paused && HasSounds(id)) PauseSounds(id, suspended);
    }
}

void AudioDevice::UnPause(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || !voice->paused) return;
    PauseSounds(id, false);
    voice->paused = false;
}

void AudioDevice::Stop(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice) return;
    StopSounds(id, true);
    // Cleared even if nothing was sounding, so a stopped voice doesn't carry a pause into its next
    // sound.
    voice->paused = false;
}

bool AudioDevice::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && !voice->paused && HasSounds(id);
}

bool AudioDevice::IsPaused(VoiceId id) const {
    const Voice* voice = Find(id);
    // The flag alone isn't enough: SetClip may have removed the last held sound of a paused voice.
    return voice && voice->paused && HasSounds(id);
}

float AudioDevice::Time(VoiceId id) const {
    return Find(id) ? OwnClipTime(id) : 0.0f;
}

} // namespace Engine
