#pragma once
#include "Engine/Audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// Sound through OpenAL Soft. Voices are virtual: a voice holds no OpenAL source until one of its
// sounds starts, so a game may keep many voices while only the sounds under way use sources
// (at most kMaxSounds; past that the oldest one-shot is cut). Distance gain and panning are
// computed here (Spatialization.h) so the OpenAL and null devices agree; OpenAL only mixes.
class OpenALAudioDevice final : public AudioDevice {
public:
    static constexpr int kMaxSounds = 64;

    // The system's default output device, or null when it cannot be opened (no sound card, only
    // OpenAL's silent backend); `failure`, when given, receives the reason.
    static std::unique_ptr<OpenALAudioDevice> Open(std::string* failure = nullptr);
    // A device that mixes into memory only when Render is called (stereo float at `sampleRate`),
    // needing no sound card. Null, with an error logged, when the OpenAL library lacks it.
    static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int sampleRate = 44100);
    ~OpenALAudioDevice() override;

    std::string Name() const override { return name_; }
    bool IsLoopback() const { return render_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    // Loopback only: mixes the next frames into `interleavedStereo` (its size / 2 frames) and
    // moves every sound on by that much time.
    void Render(std::span<float> interleavedStereo);
    // OpenAL sources currently playing or paused (for diagnostics and tests).
    int ActiveSounds() const { return static_cast<int>(sounds_.size()); }

private:
    struct Sound {
        ALuint source = 0;
        VoiceId voice;
        bool oneShot = false;
        float volumeScale = 1;
        std::shared_ptr<const AudioClip> clip; // keeps the buffer's clip alive while attached
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    OpenALAudioDevice(ALCdevice* device, ALCcontext* context, std::string name, int sampleRate,
                      LPALCRENDERSAMPLESSOFT render);

    void StartSound(VoiceId voice, const VoiceSettings& settings, std::shared_ptr<const AudioClip> clip,
                    bool oneShot, float volumeScale) override;
    void StopSounds(VoiceId voice, bool includeOneShots) override;
    void PauseSounds(VoiceId voice, bool paused) override;
    void RefreshSounds(VoiceId voice, const VoiceSettings& settings) override;
    bool HasSounds(VoiceId voice) const override;
    float OwnClipTime(VoiceId voice) const override;

    void MakeCurrent() const;
    ALint StateOf(const Sound& sound) const;
    void Apply(const Sound& sound, const VoiceSettings& settings) const;
    // Returns finished sounds' sources to the pool and deletes buffers of clips nobody holds.
    void Reclaim();
    void Release(std::size_t soundIndex);
    ALuint AcquireSource();
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    int sampleRate_;
    LPALCRENDERSAMPLESSOFT render_;
    std::vector<Sound> sounds_; // in start order, oldest first
    std::vector<ALuint> freeSources_;
    int sourceCount_ = 0;
    std::unordered_map<std::uint64_t, Buffer> buffers_; // by AudioClip::Id
};

} // namespace Engine
