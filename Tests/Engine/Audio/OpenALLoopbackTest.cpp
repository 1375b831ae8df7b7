// What the real OpenAL mixer outputs, rendered into memory through the loopback device.
#include "Engine/Audio/OpenALAudioDevice.h"
#include "Tests/Engine/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using AudioTest::Rms;

namespace {

// Every loopback device here mixes at this rate, so seconds times kRate gives frames: the fixed
// 4410 frames used below are 0.1 s.
constexpr int kRate = 44100;
// An RMS level below this counts as silent. It is about -80 dB relative to full scale, far under
// the 0.1 that the tests ask of an audible tone.
constexpr double kSilence = 1e-4;

// Gives each test its own loopback device and one voice that has the tone as its clip but has not
// been played. Mixer time moves only when a test renders, so results depend on the number of
// frames asked for and not on the wall clock.
class OpenALLoopback : public testing::Test {
protected:
    void SetUp() override {
        device_ = OpenALAudioDevice::OpenLoopback(kRate);
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a null
        // device.
        ASSERT_TRUE(device_);
        voice_ = device_->CreateVoice();
        device_->SetClip(voice_, tone_);
    }
    std::vector<float> Render(double seconds) {
        // The output is interleaved stereo, two floats per frame. The cast comes before the
        // doubling so that the buffer always holds whole frames: 0.1 s is 4410 frames and 8820
        // floats.
        std::vector<float> out(2 * static_cast<std::size_t>(seconds * kRate));
        device_->Render(out);
        return out;
    }
    // The level of a centred 2D voice at full volume, to compare others against.
    double ReferenceLevel() {
        // Measured on a device of its own, so that device_ neither advances nor gets another sound
        // mixed in. Tests divide by this level, which cancels the amplitude of the tone itself.
        auto reference = OpenALAudioDevice::OpenLoopback(kRate);
        const VoiceId voice = reference->CreateVoice();
        reference->SetClip(voice, tone_);
        reference->Play(voice);
        std::vector<float> out(2 * 4410);
        reference->Render(out);
        return Rms(out);
    }

    // One second long and not looped by default, so a test has to finish listening before the clip
    // runs out.
    const std::shared_ptr<const AudioClip> tone_ = AudioTest::Tone(440, 1.0);
    std::unique_ptr<OpenALAudioDevice> device_;
    VoiceId voice_;
};

TEST_F(OpenALLoopback, RendersNothingBeforeAnythingPlays) {
    EXPECT_TRUE(device_->IsLoopback());
    EXPECT_EQ(device_->SampleRate(), kRate);
    EXPECT_LT(Rms(Render(0.05)), kSilence);
}

TEST_F(OpenALLoopback, PitchScalesTheRenderedFrequency) {
    for (const float pitch : {1.0f, 1.5f, 0.75f}) {
        // Play comes again while the voice is still sounding. The first pass used 0.5 s of the
        // one-second clip and the pass at pitch 1.5 needs 0.75 s more, so it relies on Play
        // starting the clip over.
        device_->SetPitch(voice_, pitch);
        device_->Play(voice_);
        const auto out = Render(0.5);
        EXPECT_GT(Rms(out), 0.1) << pitch;
        // The tolerance is 2 percent of the expected pitch: at 1.5 that is 660 Hz, give or take
        // 13.2.
        EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(out, kRate), 440 * pitch, 440 * pitch * 0.02) << pitch;
    }
}

TEST_F(OpenALLoopback, ACentredVoiceSoundsEquallyInBothEars) {
    device_->Play(voice_);
    const auto out = Render(0.1);
    EXPECT_GT(Rms(out, 0), 0.1);
    // The second argument of Rms picks the channel, 0 for left and 1 for right.
    EXPECT_NEAR(Rms(out, 0), Rms(out, 1), 1e-3);
}

TEST_F(OpenALLoopback, SilentWhenMutedPausedStoppedOrAtVolumeZero) {
    const struct {
        const char* name;
        void (*apply)(AudioDevice&, VoiceId);
        bool withOneShot; // taking the clip away leaves one-shots sounding, by design
    } cases[] = {
        {"volume 0", [](AudioDevice& d, VoiceId v) { d.SetVolume(v, 0); }, true},
        {"mute", [](AudioDevice& d, VoiceId v) { d.SetMute(v, true); }, true},
        {"pause", [](AudioDevice& d, VoiceId v) { d.Pause(v); }, true},
        {"stop", [](AudioDevice& d, VoiceId v) { d.Stop(v); }, true},
        {"clip removed", [](AudioDevice& d, VoiceId v) { d.SetClip(v, nullptr); }, false},
        {"released", [](AudioDevice& d, VoiceId v) { d.ReleaseVoice(v); }, true},
    };
    // Each case gets a new voice, so a mute or a volume of 0 from one row cannot be what silences
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceId voice = device_->CreateVoice();
        device_->SetClip(voice, tone_);
        device_->Play(voice);
        // With both the voice's own clip and a one-shot sounding, the action has to silence the
        // two of them.
        if (c.withOneShot) device_->PlayOneShot(voice, tone_);
        // Proves the voice was audible first; otherwise the silence below would show nothing.
        EXPECT_GT(Rms(Render(0.05)), 0.1);
        c.apply(*device_, voice);
        Render(0.02); // let the mixer's gain ramp settle
        EXPECT_LT(Rms(Render(0.1)), kSilence);
        // The "released" row arrives here with its voice already given back, so this also covers
        // releasing the same id twice.
        device_->ReleaseVoice(voice);
    }
}

// The heard level is the voice's volume times the one-shot's scale: 0.5 * 0.5 gives 0.25 of the
// reference. The voice's own clip has no scale, so there the volume alone counts.
TEST_F(OpenALLoopback, VolumeAndOneShotScaleSetTheLevel) {
    const double full = ReferenceLevel();
    const struct {
        float volume;
        float oneShotScale; // 0: play the own clip instead
        double level;
    } cases[] = {{0.25f, 0, 0.25}, {0.5f, 0.5f, 0.25}, {1, 0.8f, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        const VoiceId voice = device_->CreateVoice();
        device_->SetClip(voice, tone_);
        device_->SetVolume(voice, c.volume);
        if (c.oneShotScale > 0)
            device_->PlayOneShot(voice, tone_, c.oneShotScale);
        else
            device_->Play(voice);
        // Skips the first 20 ms, in which the gain may still be ramping, so that only the settled
        // level is measured.
        Render(0.02);
        EXPECT_NEAR(Rms(Render(0.1)) / full, c.level, 0.01);
        device_->ReleaseVoice(voice);
    }
}

// Both sounds use a 0.2 s clip. After 0.4 s the loop has gone round twice and the one-shot is long
// over, so the next 0.1 s can only contain the loop.
TEST_F(OpenALLoopback, ALoopSoundsPastTheClipsEndAndAOneShotDoesNot) {
    const auto shortTone = AudioTest::Tone(440, 0.2);
    const VoiceId looping = device_->CreateVoice();
    device_->SetClip(looping, shortTone);
    device_->SetLoop(looping, true);
    device_->Play(looping);
    device_->PlayOneShot(voice_, shortTone);

    Render(0.4);
    EXPECT_GT(Rms(Render(0.1)), 0.1);
    EXPECT_TRUE(device_->IsPlaying(looping));
    // voice_ still has tone_ as its clip, but that clip was never played, so the finished one-shot
    // leaves the voice idle.
    EXPECT_FALSE(device_->IsPlaying(voice_));

    device_->Stop(looping);
    Render(0.02);
    EXPECT_LT(Rms(Render(0.1)), kSilence);
}

TEST_F(OpenALLoopback, TwoOneShotsOnOneVoiceSoundTogether) {
    device_->SetVolume(voice_, 0.4f); // room for the sum below full scale
    device_->PlayOneShot(voice_, tone_);
    const double one = Rms(Render(0.1));

    // A second device lets both one-shots start at frame 0 without the first one still sounding.
    // Its 4410 frames cover the same stretch of the tone as Render(0.1) above, so the two levels
    // can be compared.
    auto twice = OpenALAudioDevice::OpenLoopback(kRate);
    const VoiceId voice = twice->CreateVoice();
    twice->SetVolume(voice, 0.4f);
    twice->PlayOneShot(voice, tone_);
    twice->PlayOneShot(voice, tone_); // same start, same phase: the level doubles
    std::vector<float> out(2 * 4410);
    twice->Render(out);
    EXPECT_NEAR(Rms(out) / one, 2.0, 0.05);
    EXPECT_EQ(twice->ActiveSounds(), 2);
}

// The min distance stays at its default, and the expected levels follow from a value of 1. Linear
// at 5.5 gives (10 - 5.5) / (10 - 1) = 0.5; logarithmic at 4 gives 1 / 4, and past the max
// distance it stays at 1 / 10. The sources lie at the listener or straight ahead on -z, so panning
// does not disturb the comparison with a centred voice.
TEST_F(OpenALLoopback, DistanceAttenuatesThreeDVoices) {
    const double full = ReferenceLevel();
    const struct {
        RolloffMode rolloff;
        glm::vec3 position;
        double level;
    } cases[] = {
        {RolloffMode::Linear, {0, 0, 0}, 1},       // at the listener: full
        {RolloffMode::Linear, {0, 0, -5.5f}, 0.5}, // halfway through the fade band
        {RolloffMode::Linear, {0, 0, -20}, 0},     // beyond the max distance: silent
        {RolloffMode::Logarithmic, {0, 0, -4}, 0.25},
        {RolloffMode::Logarithmic, {0, 0, -20}, 0.1}, // held at its level at the max distance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.z);
        const VoiceId voice = device_->CreateVoice();
        device_->SetClip(voice, tone_);
        device_->SetSpatialBlend(voice, 1);
        device_->SetRolloff(voice, c.rolloff);
        device_->SetMaxDistance(voice, 10);
        device_->SetPosition(voice, c.position);
        device_->Play(voice);
        Render(0.02);
        EXPECT_NEAR(Rms(Render(0.1)) / full, c.level, 0.03);
        device_->ReleaseVoice(voice);
    }
}

TEST_F(OpenALLoopback, MovingTheListenerOrAVoiceChangesWhatIsHeard) {
    device_->SetSpatialBlend(voice_, 1);
    device_->SetRolloff(voice_, RolloffMode::Linear);
    device_->SetMaxDistance(voice_, 10);
    device_->SetPosition(voice_, {30, 0, 0});
    // Played once, while out of range. The voice has to keep running unheard, since the moves
    // below must make it audible without another Play.
    device_->Play(voice_);
    Render(0.02);
    EXPECT_LT(Rms(Render(0.05)), kSilence);

    // Only the position is given, so the listener keeps its default facing along -z, with +x on
    // its right.
    device_->SetListener({.position = {28, 0, 0}}); // the voice is now 2 m to the right
    Render(0.02);
    auto out = Render(0.05);
    EXPECT_GT(Rms(out, 1), 0.05);
    EXPECT_GT(Rms(out, 1), 2 * Rms(out, 0));

    device_->SetPosition(voice_, {26, 0, 0}); // and now 2 m to the left
    Render(0.02);
    out = Render(0.05);
    EXPECT_GT(Rms(out, 0), 2 * Rms(out, 1));
}

TEST_F(OpenALLoopback, VoicesHoldNoSourceUntilTheyPlayAndBusySourcesAreShared) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 200; ++i)
        voices.push_back(device_->CreateVoice());
    EXPECT_EQ(device_->ActiveSounds(), 0);

    // More one-shots than sources: the oldest give way, nothing fails.
    AudioTest::LogCapture log;
    // Ten more than the limit, so the first ten one-shots must lose their sources to later ones.
    // The log capture is in place beforehand to show that this raises no warning.
    for (int i = 0; i < OpenALAudioDevice::kMaxSounds + 10; ++i)
        device_->PlayOneShot(voices[0], tone_);
    EXPECT_EQ(device_->ActiveSounds(), OpenALAudioDevice::kMaxSounds);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(device_->IsPlaying(voices[0]));

    // Sources whose sounds ended go back to the pool.
    device_->Stop(voices[0]);
    // This clip lasts 0.05 s and the render after it 0.1 s, so it has ended by the time the next
    // one-shot starts. A count of 1 rather than 2 then shows that its source was given back.
    device_->PlayOneShot(voices[1], AudioTest::Tone(440, 0.05));
    Render(0.1);
    device_->PlayOneShot(voices[2], tone_);
    EXPECT_EQ(device_->ActiveSounds(), 1);
}

TEST_F(OpenALLoopback, RenderOnlyWorksOnLoopbackDevices) {
    std::string failure;
    // A machine without a sound card cannot open a real device, which skips the test instead of
    // failing it.
    auto real = OpenALAudioDevice::Open(&failure);
    if (!real) GTEST_SKIP() << "no sound card here: " << failure;
    AudioTest::LogCapture log;
    // Filled with ones, so the zeros expected below must have been written by Render.
    std::vector<float> out(8, 1.0f);
    real->Render(out);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
}

} // namespace
