/*
 * Works out how far each sound would have got from a clock instead of playing it. A sound stores a
 * position and the time it was taken, and PositionNow extends that by the elapsed time times
 * pitch. Anything that alters pitch, looping or pause must call Rebase first, or the new value
 * would apply to time already past. Ended sounds linger until a changing call drops them, so the
 * const queries test Ended themselves.
 */
#include "Engine/Audio/NullAudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
}

// At pitch 2, a sound taken at position 0 half a second ago is 1 second in. A paused sound stays
// at its stored position, a clock that steps back counts as no time, and a looping sound wraps: 5
// seconds into a 2 second clip gives 1.
double NullAudioDevice::PositionNow(const Sound& sound, double now) const {
    double position = sound.position;
    if (!sound.paused) position += std::max(now - sound.startedAt, 0.0) * sound.pitch;
    if (sound.loop) position = std::fmod(position, static_cast<double>(sound.clip->Length()));
    return position;
}

bool NullAudioDevice::Ended(const Sound& sound, double now) const {
    return !sound.loop && PositionNow(sound, now) >= sound.clip->Length();
}

void NullAudioDevice::Rebase(Sound& sound, double now) const {
    sound.position = PositionNow(sound, now);
    sound.startedAt = now;
}

void NullAudioDevice::DropEnded(double now) {
    std::erase_if(sounds_, [&](const Sound& sound) { return Ended(sound, now); });
}

void NullAudioDevice::StartSound(VoiceId voice, const VoiceSettings& settings,
                                 std::shared_ptr<const AudioClip> clip, bool oneShot, float) {
    const double now = clock_();
    DropEnded(now);
    // One-shots ignore the voice's loop setting, and the volume scale is unused as nothing is
    // heard.
    sounds_.push_back(
        Sound{voice, oneShot, std::move(clip), !oneShot && settings.loop, settings.pitch, false, now, 0});
}

void NullAudioDevice::StopSounds(VoiceId voice, bool includeOneShots) {
    std::erase_if(sounds_, [&](const Sound& sound) {
        return sound.voice == voice && (includeOneShots || !sound.oneShot);
    });
}

void NullAudioDevice::PauseSounds(VoiceId voice, bool paused) {
    const double now = clock_();
    DropEnded(now);
    for (Sound& sound : sounds_) {
        if (sound.voice != voice) continue;
        // Pausing fixes the position reached so far; resuming moves startedAt to now, so the time
        // spent paused isn't counted.
        Rebase(sound, now);
        sound.paused = paused;
    }
}

void NullAudioDevice::RefreshSounds(VoiceId voice, const VoiceSettings& settings) {
    const double now = clock_();
    // Must come before the loop flag changes, or switching looping on would bring a finished sound
    // back to life.
    DropEnded(now);
    for (Sound& sound : sounds_) {
        if (sound.voice != voice) continue;
        // Without this, going from pitch 1 to 2 three seconds in would jump the position to 6.
        Rebase(sound, now);
        sound.pitch = settings.pitch;
        if (!sound.oneShot) sound.loop = settings.loop;
    }
}

bool NullAudioDevice::HasSounds(VoiceId voice) const {
    const double now = clock_();
    return std::any_of(sounds_.begin(), sounds_.end(),
                       [&](const Sound& sound) { return sound.voice == voice && !Ended(sound, now); });
}

float NullAudioDevice::OwnClipTime(VoiceId voice) const {
    const double now = clock_();
    for (const Sound& sound : sounds_)
        if (sound.voice == voice && !sound.oneShot && !Ended(sound, now))
            return static_cast<float>(PositionNow(sound, now));
    return 0;
}

} // namespace Engine
