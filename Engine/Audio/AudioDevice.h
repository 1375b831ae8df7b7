#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/VoiceId.h"
#include "Engine/Audio/VoiceSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// An audio output and its voices. A voice is a sound source: it has settings, an own clip that
// Play() starts (looping if asked), and any number of fire-and-forget one-shots that overlap each
// other and the own clip. Voices are reached by VoiceId; every call on a released or unknown id
// does nothing and every query answers as for a silent voice. Sounds end by themselves as time
// passes; no per-frame call is needed. Main-thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What plays the sound, for logs ("OpenAL: <device>", "Null").
    virtual std::string Name() const = 0;

    VoiceId CreateVoice();
    // Stops the voice's sounds and frees it; its id stays dead for good.
    void ReleaseVoice(VoiceId voice);
    bool IsAlive(VoiceId voice) const;
    std::size_t VoiceCount() const { return liveVoices_; }

    // A copy of the settings (none for a dead id). Values are kept in range: volume and blend
    // 0..1, pitch > 0, distances >= 0.
    std::optional<VoiceSettings> Settings(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    void SetMute(VoiceId voice, bool mute);
    void SetSpatialBlend(VoiceId voice, float blend);
    void SetPosition(VoiceId voice, glm::vec3 position);
    void SetMinDistance(VoiceId voice, float distance);
    void SetMaxDistance(VoiceId voice, float distance);
    void SetRolloff(VoiceId voice, RolloffMode rolloff);
    // A new clip (or none) stops the old one if it sounds; one-shots go on.
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;

    const AudioListener& Listener() const { return listener_; }
    void SetListener(const AudioListener& listener);

    // Starts the own clip from its beginning (restarting it if it sounds) and resumes a paused voice.
    void Play(VoiceId voice);
    // Plays `clip` once over whatever the voice already plays; also resumes a paused voice.
    void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Pause holds every sound of the voice where it is; UnPause goes on from there.
    void Pause(VoiceId voice);
    void UnPause(VoiceId voice);
    // Ends every sound of the voice, own clip and one-shots.
    void Stop(VoiceId voice);
    // Holds every sound where it is while the game is in the background (a minimised or
    // unfocused window) and lets them go on after; voices paused by the game stay paused.
    void Suspend(bool suspended);
    bool Suspended() const { return suspended_; }
    // True while any sound of the voice is under way and the voice is not paused (muted counts).
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Seconds into the own clip's sound (wrapping when looping); 0 when it does not sound.
    float Time(VoiceId voice) const;

protected:
    AudioDevice() = default;

    // A sound is one clip being played: the voice's own clip (at most one) or a one-shot.
    // The device keeps settings and pause state; a backend only renders sounds.
    virtual void StartSound(VoiceId voice, const VoiceSettings& settings,
                            std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale) = 0;
    virtual void StopSounds(VoiceId voice, bool includeOneShots) = 0;
    virtual void PauseSounds(VoiceId voice, bool paused) = 0;
    // Settings or the listener changed: bring the voice's sounds up to date.
    virtual void RefreshSounds(VoiceId voice, const VoiceSettings& settings) = 0;
    // Any sound of the voice still under way (paused ones included).
    virtual bool HasSounds(VoiceId voice) const = 0;
    virtual float OwnClipTime(VoiceId voice) const = 0;

private:
    struct Voice {
        VoiceSettings settings;
        std::shared_ptr<const AudioClip> clip;
        bool paused = false;
    };
    struct Slot {
        std::uint32_t generation = 0; // bumped on every reuse; an id matches only its own
        bool alive = false;
        Voice voice;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    template <class Change> void Modify(VoiceId id, Change change);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveVoices_ = 0;
    bool suspended_ = false;
    AudioListener listener_;
};

} // namespace Engine
