// Voice state as code above the device sees it, checked on both devices: the null device on a
// manual clock and the OpenAL mixer rendering into memory. They must agree.
#include "Engine/Audio/NullAudioDevice.h"
#include "Engine/Audio/OpenALAudioDevice.h"
#include "Tests/Engine/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Engine;

namespace {

// The one thing the two devices do differently in these tests is how time goes by, so that is all
// a harness hides besides the device itself.
class Harness {
public:
    virtual ~Harness() = default;
    virtual AudioDevice& Device() = 0;
    // Lets `seconds` of playback go by.
    virtual void Pass(double seconds) = 0;
};

// Passing time only moves a number, so nothing waits.
class NullHarness final : public Harness {
public:
    AudioDevice& Device() override { return device_; }
    void Pass(double seconds) override { now_ += seconds; }

private:
    double now_ = 100; // any start works; the device only uses differences
    // The device's clock reads now_ through this object. now_ must be declared first, so that it
    // is set before the device can ask for the time, and the harness must stay where it was made.
    NullAudioDevice device_{[this] { return now_; }};
};

// Here time is the audio rendered: the mixer moves on by as many frames as are pulled from it, and
// the samples themselves are thrown away.
class LoopbackHarness final : public Harness {
public:
    // Opening can fail and leave no device, so Ok() must be asked before Device() is used.
    LoopbackHarness() : device_(OpenALAudioDevice::OpenLoopback(kRate)) {}
    bool Ok() const { return device_ != nullptr; }
    AudioDevice& Device() override { return *device_; }
    void Pass(double seconds) override {
        // Pass(0.1) is 4410 frames: eight blocks of 512 and a last one of 314. Each frame takes
        // two floats, left and right.
        auto frames = static_cast<long>(seconds * kRate);
        std::vector<float> chunk(2 * 512);
        while (frames > 0) {
            const long n = std::min<long>(frames, 512);
            device_->Render(std::span(chunk).first(static_cast<std::size_t>(2 * n)));
            frames -= n;
        }
    }

private:
    static constexpr int kRate = 44100;
    std::unique_ptr<OpenALAudioDevice> device_;
};

// Each test runs once for each device. It goes through Device() and Pass() alone, so the same
// expectations bind both.
class AudioDeviceState : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Compared as a string because the parameter is a char pointer, and == on two of those
        // would compare addresses.
        if (std::string(GetParam()) == "Null") {
            harness_ = std::make_unique<NullHarness>();
        } else {
            auto loopback = std::make_unique<LoopbackHarness>();
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs
            // without a harness.
            ASSERT_TRUE(loopback->Ok());
            harness_ = std::move(loopback);
        }
    }
    AudioDevice& Device() { return harness_->Device(); }
    void Pass(double seconds) { harness_->Pass(seconds); }
    // The voice is given its clip but not started.
    VoiceId VoiceWith(const std::shared_ptr<const AudioClip>& clip) {
        const VoiceId voice = Device().CreateVoice();
        Device().SetClip(voice, clip);
        return voice;
    }

    // Time() is sampled at mixer granularity on the real device.
    static constexpr float kTimeTolerance = 0.02f;
    const std::shared_ptr<const AudioClip> clip_ = AudioTest::Tone(440, 0.4);
    std::unique_ptr<Harness> harness_;
};

TEST_P(AudioDeviceState, PlayEndsAfterTheClipLengthOverPitch) {
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        const VoiceId voice = VoiceWith(clip_);
        Device().SetPitch(voice, pitch);
        EXPECT_FALSE(Device().IsPlaying(voice));
        Device().Play(voice);
        EXPECT_TRUE(Device().IsPlaying(voice));

        // Time() counts seconds of the clip, not of the clock. At pitch 2 only 0.16 s go by, yet
        // the place is 0.32 s, the same as at every other pitch.
        Pass(0.8 * 0.4 / pitch);
        EXPECT_TRUE(Device().IsPlaying(voice));
        EXPECT_NEAR(Device().Time(voice), 0.32f, kTimeTolerance);

        // Together with the first stretch this makes 1.2 clip lengths, well past the end. A voice
        // that ran out reads as neither playing nor paused, with its time back at 0.
        Pass(0.4 * 0.4 / pitch);
        EXPECT_FALSE(Device().IsPlaying(voice));
        EXPECT_FALSE(Device().IsPaused(voice));
        EXPECT_EQ(Device().Time(voice), 0.0f);
        Device().ReleaseVoice(voice);
    }
}

TEST_P(AudioDeviceState, PauseHoldsThePlaceAndUnPauseGoesOn) {
    const VoiceId voice = VoiceWith(clip_);
    Device().Play(voice);
    Pass(0.1);
    Device().Pause(voice);
    EXPECT_TRUE(Device().IsPaused(voice));
    EXPECT_FALSE(Device().IsPlaying(voice));

    Pass(1.0); // far past the clip's end
    EXPECT_TRUE(Device().IsPaused(voice));
    EXPECT_NEAR(Device().Time(voice), 0.1f, kTimeTolerance);

    Device().UnPause(voice);
    EXPECT_TRUE(Device().IsPlaying(voice));
    // 0.1 s were played before the pause, so this reaches 0.35 s of 0.4 s, and the next step goes
    // past the end. Had the paused second counted, the voice would already be over.
    Pass(0.25);
    EXPECT_TRUE(Device().IsPlaying(voice));
    Pass(0.1);
    EXPECT_FALSE(Device().IsPlaying(voice));

    // Pausing a silent voice leaves nothing paused.
    Device().Pause(voice);
    EXPECT_FALSE(Device().IsPaused(voice));
}

TEST_P(AudioDeviceState, SuspendHoldsEverySoundAndKeepsTheGamesOwnPauses) {
    const VoiceId playing = VoiceWith(clip_), paused = VoiceWith(clip_);
    Device().Play(playing);
    Device().Play(paused);
    Pass(0.1);
    Device().Pause(paused);
    Device().Suspend(true);
    Pass(1.0); // far past the clip's end
    EXPECT_NEAR(Device().Time(playing), 0.1f, kTimeTolerance);
    Device().Suspend(false);
    EXPECT_TRUE(Device().IsPlaying(playing));
    EXPECT_TRUE(Device().IsPaused(paused)) << "the game's own pause outlives the suspension";
    // Only the voice that was playing moves on, from 0.1 s to 0.3 s; the paused one keeps its 0.1
    // s.
    Pass(0.2);
    EXPECT_NEAR(Device().Time(playing), 0.3f, kTimeTolerance);
    EXPECT_NEAR(Device().Time(paused), 0.1f, kTimeTolerance);
}

TEST_P(AudioDeviceState, LoopGoesOnUntilItIsTurnedOff) {
    const VoiceId voice = VoiceWith(AudioTest::Tone(440, 0.2));
    Device().SetLoop(voice, true);
    Device().Play(voice);
    Pass(0.55);
    EXPECT_TRUE(Device().IsPlaying(voice));
    // 0.55 s less two passes of 0.2 s leaves 0.15 s.
    EXPECT_NEAR(Device().Time(voice), 0.15f, kTimeTolerance); // wrapped twice

    Device().SetLoop(voice, false); // the current pass is the last
    // Only 0.05 s of the current pass is left, so the voice ends within this step.
    Pass(0.1);
    EXPECT_FALSE(Device().IsPlaying(voice));
}

TEST_P(AudioDeviceState, OneShotsOverlapAndNeverLoop) {
    const VoiceId voice = Device().CreateVoice();
    Device().SetLoop(voice, true); // the voice's loop is for its own clip only
    Device().PlayOneShot(voice, clip_);
    Pass(0.1);
    Device().PlayOneShot(voice, AudioTest::Tone(440, 0.1)); // a short one over the long one
    // IsPlaying() counts one-shots as well as the voice's own clip, while Time() speaks of the own
    // clip alone.
    EXPECT_TRUE(Device().IsPlaying(voice));
    EXPECT_EQ(Device().Time(voice), 0.0f); // no own clip sounds

    Pass(0.2); // the short one ended at 0.2 s; the long one still sounds
    EXPECT_TRUE(Device().IsPlaying(voice));
    Pass(0.15); // the long one ended at 0.4 s and did not loop
    EXPECT_FALSE(Device().IsPlaying(voice));
}

TEST_P(AudioDeviceState, StopEndsTheClipAndEveryOneShot) {
    const VoiceId voice = VoiceWith(clip_);
    Device().Play(voice);
    Device().PlayOneShot(voice, clip_);
    Device().PlayOneShot(voice, clip_);
    Device().Stop(voice);
    // Asked before any time passes, because the stop has to show at once and not only after the
    // next block is mixed.
    EXPECT_FALSE(Device().IsPlaying(voice));
    Pass(0.05);
    EXPECT_FALSE(Device().IsPlaying(voice));

    // Stopping a paused voice clears the pause too.
    Device().Play(voice);
    Device().Pause(voice);
    Device().Stop(voice);
    EXPECT_FALSE(Device().IsPaused(voice));
}

TEST_P(AudioDeviceState, PlayRestartsAndResumesAPausedVoice) {
    const VoiceId voice = VoiceWith(clip_);
    Device().Play(voice);
    Pass(0.2);
    Device().Pause(voice);
    // Unlike UnPause(), which goes on from the held place, Play() drops the pause and starts again
    // at 0.
    Device().Play(voice);
    EXPECT_TRUE(Device().IsPlaying(voice));
    EXPECT_NEAR(Device().Time(voice), 0.0f, kTimeTolerance);
    Pass(0.3);
    EXPECT_TRUE(Device().IsPlaying(voice)); // restarted, so not over at 0.5 s in all
}

TEST_P(AudioDeviceState, ANewClipStopsTheOldOneButNotTheOneShots) {
    const VoiceId voice = VoiceWith(clip_);
    Device().Play(voice);
    // Null is a valid clip here: it stops the voice and leaves it with none.
    Device().SetClip(voice, nullptr);
    EXPECT_FALSE(Device().IsPlaying(voice));
    EXPECT_EQ(Device().Clip(voice), nullptr);

    Device().PlayOneShot(voice, clip_);
    Device().SetClip(voice, clip_);
    // The new clip was never started, so it is the one-shot alone that keeps the voice playing.
    EXPECT_TRUE(Device().IsPlaying(voice));
}

TEST_P(AudioDeviceState, PlayWithoutAClipWarnsAndDoesNothing) {
    const VoiceId voice = Device().CreateVoice();
    AudioTest::LogCapture log;
    Device().Play(voice);
    Device().PlayOneShot(voice, nullptr);
    // One warning for each of the two calls. The capture starts after the voice is made, so only
    // these calls are counted.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FALSE(Device().IsPlaying(voice));
}

TEST_P(AudioDeviceState, ReleasedIdsStayDeadWhenTheirSlotIsReused) {
    const VoiceId first = VoiceWith(clip_);
    Device().Play(first);
    Device().ReleaseVoice(first);
    EXPECT_FALSE(Device().IsAlive(first));
    EXPECT_EQ(Device().VoiceCount(), 0u);

    const VoiceId second = VoiceWith(clip_);
    // An id is more than its slot index; the rest of it is what tells the new voice from the old
    // one.
    EXPECT_EQ(second.index, first.index); // the slot is reused...
    EXPECT_NE(second, first);             // ...under a new id
    Device().Play(second);

    // The stale id reaches nothing: no effect on the new voice, silent answers.
    Device().Stop(first);
    Device().SetVolume(first, 0);
    Device().ReleaseVoice(first);
    EXPECT_TRUE(Device().IsPlaying(second));
    EXPECT_EQ(Device().Settings(second)->volume, 1.0f);
    // Settings() answers a dead id with an empty optional, so callers must check it before they
    // read a field.
    EXPECT_FALSE(Device().Settings(first));
    EXPECT_FALSE(Device().IsPlaying(first));
    EXPECT_EQ(Device().VoiceCount(), 1u);
    // A default id names no voice, even while one is alive.
    EXPECT_FALSE(Device().IsAlive(VoiceId{}));
}

TEST_P(AudioDeviceState, SettingsAreKeptInRange) {
    const VoiceId voice = Device().CreateVoice();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row pairs a setter with the field it must change, as member pointers, so one loop
    // serves them all. NaN needs a rule of its own, since it fails every comparison a plain clamp
    // makes: volume falls to 0 and pitch to 1. The pitch floor of 0.01 keeps length over pitch
    // finite, so a 0.4 s clip lasts at most 40 s.
    const struct {
        void (AudioDevice::*set)(VoiceId, float);
        float VoiceSettings::*field;
        float given, kept;
    } cases[] = {
        {&AudioDevice::SetVolume, &VoiceSettings::volume, 1.5f, 1},
        {&AudioDevice::SetVolume, &VoiceSettings::volume, -1, 0},
        {&AudioDevice::SetVolume, &VoiceSettings::volume, nan, 0},
        {&AudioDevice::SetPitch, &VoiceSettings::pitch, 0, 0.01f},
        {&AudioDevice::SetPitch, &VoiceSettings::pitch, nan, 1},
        {&AudioDevice::SetPitch, &VoiceSettings::pitch, 1.5f, 1.5f},
        {&AudioDevice::SetSpatialBlend, &VoiceSettings::spatialBlend, 2, 1},
        {&AudioDevice::SetMaxDistance, &VoiceSettings::maxDistance, -3, 0},
        {&AudioDevice::SetMinDistance, &VoiceSettings::minDistance, 2.5f, 2.5f},
    };
    for (const auto& c : cases) {
        (Device().*c.set)(voice, c.given);
        // value() throws on an empty optional, so a voice that had died would fail the test here.
        EXPECT_FLOAT_EQ(Device().Settings(voice).value().*c.field, c.kept) << "given " << c.given;
    }
}

// The strings serve twice: SetUp() picks the harness by them, with anything but "Null" meaning the
// mixer, and they end the test names. GoogleTest allows only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(BothDevices, AudioDeviceState, testing::Values("Null", "Loopback"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
