#pragma once
#include "Engine/Audio/AudioDevice.h"

#include <functional>
#include <vector>

namespace Engine {

// A device that plays nothing but keeps time like a real one: each sound runs for its clip's
// length divided by its pitch on the given clock (seconds), so code above it behaves the same
// with or without sound output. Used headless and when no output device can be opened.
class NullAudioDevice final : public AudioDevice {
public:
    using Clock = std::function<double()>;
    // Without a clock the device follows the system's steady clock.
    explicit NullAudioDevice(Clock clock = {});

    std::string Name() const override { return "Null"; }

private:
    struct Sound {
        VoiceId voice;
        bool oneShot = false;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float pitch = 1;
        bool paused = false;
        double startedAt = 0; // clock time at which `position` was taken
        double position = 0;  // seconds into the clip at `startedAt`
    };

    void StartSound(VoiceId voice, const VoiceSettings& settings, std::shared_ptr<const AudioClip> clip,
                    bool oneShot, float volumeScale) override;
    void StopSounds(VoiceId voice, bool includeOneShots) override;
    void PauseSounds(VoiceId voice, bool paused) override;
    void RefreshSounds(VoiceId voice, const VoiceSettings& settings) override;
    bool HasSounds(VoiceId voice) const override;
    float OwnClipTime(VoiceId voice) const override;

    double PositionNow(const Sound& sound, double now) const;
    bool Ended(const Sound& sound, double now) const;
    // Re-anchors a sound at the present, so a change of pitch or pause counts from now on.
    void Rebase(Sound& sound, double now) const;
    void DropEnded(double now);

    Clock clock_;
    std::vector<Sound> sounds_;
};

} // namespace Engine
