/*
 * Renders voices' sounds through OpenAL sources, each sound holding one source and a share of its
 * clip. StartSound reclaims finished sources, finds or uploads the clip's buffer, takes a source,
 * sets it up and plays it. Sources go back to a free list for reuse, while buffers are cached by
 * clip id until the clip is gone. Gain and direction are computed here and given to OpenAL as
 * plain values. AL calls act on the current context, so each entry point that uses it calls
 * MakeCurrent first.
 */
#include "Engine/Audio/OpenALAudioDevice.h"

#include "Engine/Audio/Spatialization.h"
#include "Engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace Engine {
namespace {

// OpenAL Soft's silent fallback backend: opening it would spend a mixing thread on nothing.
constexpr const char* kSilentBackendName = "No Output";

#ifndef __EMSCRIPTEN__
// A handler that drops ALSA's messages (its type is ALSA's snd_lib_error_handler_t).
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft reports every backend it probes on stderr, and ALSA's library reports a missing
// sound card there on its own: a normal start would print a dozen lines of noise. Both speak only
// when the log shows debug lines (--verbose). A level set in ALSOFT_LOGLEVEL still wins.
void QuietBackendProbing() {
    const bool verbose = Log::MinimumLevel() <= LogLevel::Debug;
    // The last argument 0 means don't overwrite, which is what lets a level already in the
    // environment win.
    setenv("ALSOFT_LOGLEVEL", verbose ? "3" : "0", 0);
    if (verbose) return;
#ifndef __EMSCRIPTEN__ // a page's OpenAL is the browser's: no ALSA to quieten
    // OpenAL opens the same library later, which keeps the handler set here.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    // No ALSA library on this machine means no messages from it to silence.
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The lookup gives null if the library lacks this function, and the messages are then left as
    // they are.
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&DropAlsaMessage);
#endif
}

void ConfigureContext() {
    // Distance and direction gains are ours; OpenAL is told to leave gain alone.
    alDistanceModel(AL_NONE);
    // No pitch shift from movement: a source's pitch is just the voice's setting.
    alDopplerFactor(0);
}

} // namespace

OpenALAudioDevice::OpenALAudioDevice(ALCdevice* device, ALCcontext* context, std::string name, int sampleRate,
                                     LPALCRENDERSAMPLESSOFT render)
    : device_(device), context_(context), name_(std::move(name)), sampleRate_(sampleRate), render_(render) {
    // Comes before ConfigureContext, whose calls change whichever context is current.
    MakeCurrent();
    ConfigureContext();
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(std::string* failure) {
    // Returns a null pointer, so each failing step can record its reason and leave in one
    // statement. The caller may pass no string and then gets only the null.
    auto fail = [&](std::string reason) {
        if (failure) *failure = std::move(reason);
        return nullptr;
    };
    // Has to run before the device is opened, as opening is what probes the backends.
    QuietBackendProbing();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return fail("OpenAL found no output device");
    const ALCchar* label = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // The fuller device name may not be offered, so the plainer one is tried next, and "default"
    // stands in if both are missing.
    if (!label) label = alcGetString(device, ALC_DEVICE_SPECIFIER);
    const std::string deviceName = label ? label : "default";
    if (deviceName == kSilentBackendName) {
        // Nothing owns the device until the constructor has run, so each early exit from here on
        // closes it by hand.
        alcCloseDevice(device);
        return fail("OpenAL offers only its silent backend");
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return fail("OpenAL cannot create a context on " + deviceName);
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // The null render function marks this as a real output, which Render then refuses.
    return std::unique_ptr<OpenALAudioDevice>(
        new OpenALAudioDevice(device, context, "OpenAL: " + deviceName, rate, nullptr));
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("OpenAL has no loopback rendering (ALC_SOFT_loopback)");
        return nullptr;
    }
    // The loopback calls belong to an extension, so they are looked up at run time and each
    // pointer is checked before use.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        Log::Error("OpenAL loopback device cannot be opened");
        return nullptr;
    }
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(device, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    // The format is checked before the context is made, because Render hands over a float buffer
    // laid out as stereo pairs.
    if (!supported || !render || !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        Log::Error("OpenAL loopback cannot render stereo float at " + std::to_string(sampleRate) + " Hz");
        return nullptr;
    }
    // HRTF and the output limiter are off so rendered levels follow the gains exactly.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        Log::Error("OpenAL loopback context cannot be created");
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioDevice>(
        new OpenALAudioDevice(device, context, "OpenAL loopback", sampleRate, render));
}

// Order matters: sources let go of their buffers before those are deleted, as OpenAL refuses to
// delete a buffer still attached to a source. The context is then made non-current before it is
// destroyed, and the device is closed last.
OpenALAudioDevice::~OpenALAudioDevice() {
    MakeCurrent();
    for (const Sound& sound : sounds_) {
        alSourceStop(sound.source);
        alSourcei(sound.source, AL_BUFFER, 0);
        freeSources_.push_back(sound.source);
    }
    sounds_.clear();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (const auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALAudioDevice::Render(std::span<float> interleavedStereo) {
    if (!render_) {
        Log::Error("Render is only for loopback devices", name_);
        // The caller gets silence instead of whatever its buffer held before.
        std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
        return;
    }
    // OpenAL counts in frames, not floats: a span of 960 floats is 480 stereo frames.
    render_(device_, interleavedStereo.data(), static_cast<ALCsizei>(interleavedStereo.size() / 2));
}

void OpenALAudioDevice::MakeCurrent() const {
    // Several devices may be open at once (tests); AL calls go to the current context.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

ALint OpenALAudioDevice::StateOf(const Sound& sound) const {
    // If the query fails the value stays at stopped, so the sound counts as ended and its source
    // can be reclaimed.
    ALint state = AL_STOPPED;
    alGetSourcei(sound.source, AL_SOURCE_STATE, &state);
    return state;
}

// Sets all of a source's changeable values at once, for a new sound and for a refresh alike. The
// one-shot's own scale is multiplied in each time, so a later volume change keeps it, and
// one-shots don't loop even on a looping voice.
void OpenALAudioDevice::Apply(const Sound& sound, const VoiceSettings& settings) const {
    const glm::vec3 direction = ListenerSpaceDirection(settings, Listener());
    alSourcef(sound.source, AL_GAIN, VoiceGain(settings, Listener()) * sound.volumeScale);
    alSourcef(sound.source, AL_PITCH, settings.pitch);
    alSourcei(sound.source, AL_LOOPING, !sound.oneShot && settings.loop ? AL_TRUE : AL_FALSE);
    alSource3f(sound.source, AL_POSITION, direction.x, direction.y, direction.z);
}

// Gives the source back and forgets the sound, which also drops its hold on the clip. Later sounds
// move down one index, so callers that release in a loop walk from the end.
void OpenALAudioDevice::Release(std::size_t soundIndex) {
    const ALuint source = sounds_[soundIndex].source;
    alSourceStop(source);
    // Detaching the buffer is what allows it to be deleted later.
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
    sounds_.erase(sounds_.begin() + static_cast<std::ptrdiff_t>(soundIndex));
}

// Finished sounds go first, because a sound keeps its clip alive. Once they are gone, a clip that
// nobody else holds shows as expired and its buffer, no longer attached to a source, can be
// deleted in the same pass.
void OpenALAudioDevice::Reclaim() {
    for (std::size_t i = sounds_.size(); i-- > 0;)
        if (StateOf(sounds_[i]) == AL_STOPPED) Release(i);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes a free source, else makes one while under kMaxSounds, else takes one from a one-shot.
// Returns 0 when none of these works, which happens once the own clips hold every source.
ALuint OpenALAudioDevice::AcquireSource() {
    if (freeSources_.empty() && sourceCount_ < kMaxSounds) {
        ALuint source = 0;
        // Clears any earlier error, so the check below speaks only for this call.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            ++sourceCount_;
            // Positions are read relative to the listener, matching the listener-space direction
            // Apply sets. This and the rolloff are set once, as they stay with the source through
            // reuse.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
            freeSources_.push_back(source);
        }
    }
    if (freeSources_.empty()) {
        // New sounds are appended and removal keeps the order, so the first one-shot found is the
        // one started longest ago. It may belong to another voice. Own clips are passed over, so a
        // long-running loop isn't cut off by a burst of effects.
        auto oldest = std::find_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return s.oneShot; });
        if (oldest == sounds_.end()) return 0;
        Release(static_cast<std::size_t>(oldest - sounds_.begin()));
    }
    const ALuint source = freeSources_.back();
    freeSources_.pop_back();
    return source;
}

// Uploads a clip on first use and reuses the buffer for every later sound of it. Returns 0 if
// OpenAL refuses the buffer or the samples, and nothing is cached then, so the next play tries
// again.
ALuint OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip->Id()); it != buffers_.end()) return it->second.name;
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto samples = clip->Samples();
    alBufferData(name, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        // The buffer exists but holds no samples, so it is removed before giving up.
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffers_.emplace(clip->Id(), Buffer{clip, name});
    return name;
}

void OpenALAudioDevice::StartSound(VoiceId voice, const VoiceSettings& settings,
                                   std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale) {
    MakeCurrent();
    // Runs before a source is sought, so finished sounds free theirs and a one-shot isn't cut
    // short needlessly.
    Reclaim();
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
        Log::Error("OpenAL cannot take the clip's samples", clip->Name());
        return;
    }
    const ALuint source = AcquireSource();
    if (!source) {
        Log::Warning("Every OpenAL source is busy with a clip; sound dropped", clip->Name());
        return;
    }
    Sound sound{source, voice, oneShot, volumeScale, std::move(clip)};
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Gain, pitch and position are set before playing, since a reused source still carries the
    // values of its last sound.
    Apply(sound, settings);
    alSourcePlay(source);
    sounds_.push_back(std::move(sound));
}

void OpenALAudioDevice::StopSounds(VoiceId voice, bool includeOneShots) {
    MakeCurrent();
    for (std::size_t i = sounds_.size(); i-- > 0;)
        if (sounds_[i].voice == voice && (includeOneShots || !sounds_[i].oneShot)) Release(i);
}

void OpenALAudioDevice::PauseSounds(VoiceId voice, bool paused) {
    MakeCurrent();
    for (const Sound& sound : sounds_) {
        if (sound.voice != voice) continue;
        const ALint state = StateOf(sound);
        // The state is checked both ways. Playing a source that already plays would restart it
        // from the beginning, and playing a stopped one would repeat a finished sound.
        if (paused && state == AL_PLAYING) alSourcePause(sound.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(sound.source);
    }
}

void OpenALAudioDevice::RefreshSounds(VoiceId voice, const VoiceSettings& settings) {
    MakeCurrent();
    for (const Sound& sound : sounds_)
        if (sound.voice == voice) Apply(sound, settings);
}

// Asks OpenAL for the state instead of trusting the list, because finished sounds stay in it until
// the next StartSound reclaims them.
bool OpenALAudioDevice::HasSounds(VoiceId voice) const {
    MakeCurrent();
    return std::any_of(sounds_.begin(), sounds_.end(), [&](const Sound& sound) {
        if (sound.voice != voice) return false;
        const ALint state = StateOf(sound);
        return state == AL_PLAYING || state == AL_PAUSED;
    });
}

float OpenALAudioDevice::OwnClipTime(VoiceId voice) const {
    MakeCurrent();
    for (const Sound& sound : sounds_) {
        if (sound.voice != voice || sound.oneShot) continue;
        const ALint state = StateOf(sound);
        // An own clip that has run out may still be listed, and its time is then 0, the same as
        // for no sound.
        if (state != AL_PLAYING && state != AL_PAUSED) return 0;
        ALfloat seconds = 0;
        // The offset is in seconds of the clip and starts again from 0 each time a looping sound
        // wraps.
        alGetSourcef(sound.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    return 0;
}

} // namespace Engine
