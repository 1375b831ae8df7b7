/*
 * Checks how clips come into being, from files and from raw samples, and then measures the sounds
 * the game ships. Failure is part of the contract: a clip that cannot be made is null and logs
 * exactly one error, which the tests count through a log capture made afresh for each case. The
 * shipped files are decoded and judged on their samples, so a bad export fails here and not by
 * ear.
 */
#include "Engine/Audio/AudioClip.h"
#include "BuildPaths.h"
#include "Tests/Engine/Audio/AudioTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using Engine::AudioClip;
using Engine::LogLevel;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(VELMORA_RESOURCE_DIR) / "Sounds";

// A directory of its own for each object, removed with all its contents when the object goes, so
// paths from Write() must not outlive it.
class TempDir {
public:
    TempDir() {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/velmora-audio-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path Write(const std::string& name, const std::string& content) const {
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path_ / name, std::ios::binary) << content;
        return path_ / name;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(AudioClip, LoadsAGeneratedEffect) {
    const auto clip = AudioClip::Load(kSounds / "Effects" / "Pop.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Pop");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GT(clip->Length(), 0.05f);
    EXPECT_LT(clip->Length(), 1.5f);
    // Holds for mono only; in stereo there are two samples to a frame.
    EXPECT_EQ(clip->Frames(), clip->Samples().size());
}

TEST(AudioClip, UnreadableFilesGiveNullAndAnError) {
    TempDir dir;
    // The broken Ogg file starts with the format's real "OggS" mark. Its length of 6 is given by
    // hand because the text holds a zero byte, where a plain C string would end.
    const std::filesystem::path cases[] = {
        dir.Path() / "Missing.wav",
        dir.Write("Garbage.wav", "certainly not a wave file"),
        dir.Write("Empty.wav", ""),
        dir.Write("Broken.ogg", std::string("OggS\0\x02", 6) + std::string(200, '\x55')),
        dir.Path(), // a folder, not a file
    };
    for (const auto& path : cases) {
        AudioTest::LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << path;
        // The count above is an ASSERT, so an empty log ends the test before its first line is
        // read.
        EXPECT_EQ(log.Lines()[0].context, path.string());
    }
}

TEST(AudioClip, FromSamplesRejectsImpossibleShapes) {
    // In order: no channels, more than two channels, no sample rate, no samples, and three samples
    // that do not divide into stereo frames.
    struct Case {
        int channels, rate;
        std::vector<std::int16_t> samples;
    } cases[] = {{0, 44100, {1}}, {3, 44100, {1, 2, 3}}, {1, 0, {1}}, {1, 44100, {}}, {2, 44100, {1, 2, 3}}};
    for (auto& c : cases) {
        AudioTest::LogCapture log;
        EXPECT_EQ(AudioClip::FromSamples("Bad", c.channels, c.rate, c.samples), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // Four samples over two channels make 2 frames, and 2 frames at 100 Hz last 0.02 s.
    const auto stereo = AudioClip::FromSamples("Ok", 2, 100, {1, 2, 3, 4});
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Frames(), 2u);
    EXPECT_FLOAT_EQ(stereo->Length(), 0.02f);
    // Equal name and content still give two ids, so an id stands for one clip object.
    EXPECT_NE(stereo->Id(), AudioClip::FromSamples("Ok", 2, 100, {1, 2, 3, 4})->Id());
}

// The shipped sounds: every effect the game plays exists, is short, mono, below -1 dBFS at its
// peak and starts and ends at silence, so it cannot click.
TEST(AudioClip, ShippedEffectsAreShortCleanAndUnclipped) {
    const struct {
        const char* name;
        float maxSeconds;
    } effects[] = {{"Win", 2},
                   {"Lose", 2},
                   {"Pop", 1.5f},
                   {"SelectCard", 1.5f},
                   {"SelectPutMonster", 1.5f},
                   {"SelectPutMonsterLegend", 1.5f},
                   {"Battle", 1.5f},
                   {"Evolution", 1.5f},
                   {"Punch1", 1.5f},
                   {"Punch2", 1.5f},
                   {"Punch3", 1.5f},
                   {"SelectReward", 1.5f},
                   {"SelectChange", 1.5f},
                   {"PuffSmoke", 1.5f}};
    // -1 dB is a factor of about 0.891, which gives 29196. The peak must stay below that and above
    // a quarter of it, 7299.
    const int kMinusOneDb = static_cast<int>(32768 * 0.891);
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const auto clip = AudioClip::Load(kSounds / "Effects" / (std::string(effect.name) + ".wav"));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_TRUE(clip->SampleRate() == 44100 || clip->SampleRate() == 22050);
        EXPECT_GE(clip->Length(), 0.05f);
        EXPECT_LE(clip->Length(), effect.maxSeconds);
        const auto samples = clip->Samples();
        int peak = 0;
        // Samples are widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        for (auto s : samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, kMinusOneDb);
        EXPECT_GT(peak, kMinusOneDb / 4) << "too quiet";
        EXPECT_LT(std::abs(samples.front()), 100);
        EXPECT_LT(std::abs(samples.back()), 100);
    }
}

// The theme loops without a seam: in each channel the jump from the last frame back to the first
// is no larger than the jumps between neighbouring frames around the loop point, and neither end
// holds a stretch of silence (a gap the decoder or the encoder padded in).
TEST(AudioClip, ShippedThemeLoopsWithoutASeam) {
    const auto clip = AudioClip::Load(kSounds / "Musics" / "Theme.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GE(clip->Length(), 90.0f);
    const auto s = clip->Samples();
    // 2000 frames are about 45 ms, and the whole-number division makes quiet 220 frames, about 5
    // ms.
    const std::size_t frames = clip->Frames(), around = 2000, quiet = 44100 / 200;
    // The indices below are unsigned and count back from the end, so a shorter clip would make
    // them wrap round.
    ASSERT_GT(frames, 2 * around);
    for (std::size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c == 0 ? "left" : "right");
        // Channels are interleaved: frame 3 of the right channel is sample 7.
        auto at = [&](std::size_t frame) { return static_cast<int>(s[frame * 2 + c]); };
        int largestStep = 0;
        // Covers the first and the last 2000 frames. The seam itself is left out, as it is what
        // gets measured against these steps.
        for (std::size_t i = 1; i < around; ++i) {
            largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
            largestStep = std::max(largestStep, std::abs(at(frames - i) - at(frames - i - 1)));
        }
        EXPECT_LE(std::abs(at(0) - at(frames - 1)), largestStep);
        // One sample louder than 8 within the stretch is enough to call it not silent.
        auto silent = [&](std::size_t from) {
            for (std::size_t i = from; i < from + quiet; ++i)
                if (std::abs(at(i)) > 8) return false;
            return true;
        };
        EXPECT_FALSE(silent(0)) << "the loop starts with silence";
        EXPECT_FALSE(silent(frames - quiet)) << "the loop ends with silence";
    }
}

} // namespace
