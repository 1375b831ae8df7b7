/*
 * Decodes a short Ogg Vorbis fixture and checks the PCM by measuring it, since a lossy codec does
 * not give back exact samples. Length, channel count and rate must match exactly, while peak and
 * pitch have tolerances. Damaged copies of the same fixture then check that decoding ends in an
 * error text or in a bounded result.
 */
#include "Engine/Audio/VorbisDecoder.h"
#include "BuildPaths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// A quarter second of stereo 44.1 kHz: 440 Hz on the left, 660 Hz on the right, at -6 dBFS.
std::vector<std::byte> Tone() {
    std::ifstream in(std::filesystem::path(TESTS_FIXTURES) / "Engine" / "Audio" / "Tone.ogg",
                     std::ios::binary);
    // A missing file yields an empty vector here and no error; the size check in the first test is
    // what reports it.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(raw.size());
    std::memcpy(bytes.data(), raw.data(), raw.size());
    return bytes;
}

TEST(VorbisDecoder, DecodesAStereoToneToItsExactLengthPitchAndLevel) {
    const auto bytes = Tone();
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(Engine::IsOgg(bytes));
    const auto decoded = Engine::DecodeVorbis(bytes);
    ASSERT_TRUE(decoded.pcm) << decoded.error;
    const auto& pcm = *decoded.pcm;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 44100);
    ASSERT_EQ(pcm.samples.size(), 2u * 11025u) << "the stream's last granule sets the length";
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c == 0 ? "left" : "right");
        int peak = 0, crossings = 0;
        // Starts at frame 1 because each frame is compared with the one before it. Samples are
        // interleaved, so channel c of frame f is at f * 2 + c.
        for (std::size_t f = 1; f < 11025; ++f) {
            const int now = pcm.samples[f * 2 + c], before = pcm.samples[(f - 1) * 2 + c];
            peak = std::max(peak, std::abs(now));
            crossings += (before < 0) != (now < 0);
        }
        // 32767 * 10^(-6/20) is about 16422.
        EXPECT_NEAR(peak, 16422, 1800) << "-6 dBFS, within what a lossy codec overshoots";
        // 440 Hz for 0.25 s is 110 periods and so 220 crossings; 660 Hz gives 330.
        EXPECT_NEAR(crossings, c == 0 ? 220 : 330, 4) << "two zero crossings per period";
    }
}

TEST(VorbisDecoder, DamagedStreamsGiveAReasonNotACrash) {
    const auto tone = Tone();
    const std::vector<std::byte> headerOnly(tone.begin(), tone.begin() + 40);
    std::vector<std::byte> scrambled = tone;
    // The first 200 bytes stay intact, so the stream still begins like a real one and the damage
    // comes later.
    for (std::size_t i = 200; i < scrambled.size(); i += 7)
        scrambled[i] = std::byte{0x5A};
    for (const auto* bytes : std::vector<const std::vector<std::byte>*>{&headerOnly, &scrambled}) {
        const auto decoded = Engine::DecodeVorbis(*bytes);
        // Either outcome is accepted: no PCM but a reason, or PCM no longer than the undamaged
        // tone.
        if (!decoded.pcm) {
            EXPECT_FALSE(decoded.error.empty());
        } else {
            EXPECT_LE(decoded.pcm->samples.size(), 2u * 11025u);
        }
    }
    // Three bytes are too few for the four-byte "OggS" mark.
    EXPECT_FALSE(Engine::IsOgg(std::vector<std::byte>(3, std::byte{'O'})));
    EXPECT_FALSE(Engine::DecodeVorbis({}).pcm);
}

} // namespace
