/*
 * Builds WAV files in memory, byte by byte, and checks what DecodeWav makes of them. A WavLayout
 * describes a file, MakeWav turns it into bytes through Writer, and two parameterized suites feed
 * the results to the decoder. One suite expects 16-bit samples from each supported encoding, the
 * other expects a failure with a fitting reason. A separate test covers a data chunk that ends
 * early, which still decodes but is flagged as truncated.
 */
#include "Engine/Audio/WavDecoder.h"

#include <cstring>
#include <gtest/gtest.h>

using Engine::DecodeWav;

namespace {

// Appends fields in the byte order RIFF uses, lowest byte first: U16(0x1234) adds 0x34 and then
// 0x12.
struct Writer {
    std::vector<std::byte> bytes;
    // Reads exactly four characters, so shorter names need padding, as in "fmt " with its trailing
    // space.
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>(tag[i]));
    }
    void U16(unsigned v) {
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    }
    void Raw(const std::vector<std::uint8_t>& raw) {
        for (auto b : raw)
            bytes.push_back(static_cast<std::byte>(b));
    }
};

// The defaults describe a mono 16-bit PCM file, so a case names only what differs. Designated
// initializers must follow the order of these fields, which matters when adding one.
struct WavLayout {
    unsigned tag = 1; // 1 PCM, 3 float, 0xFFFE extensible
    unsigned subTag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    std::vector<std::uint8_t> data;
    bool extraChunkFirst = false;    // a LIST chunk of odd size before fmt, to test padding
    std::uint32_t dataSizeBonus = 0; // declared data size beyond what is there
};

// Writes the body first because the RIFF header in front of it has to state its size. That size
// counts everything after the size field, including the "WAVE" tag.
std::vector<std::byte> MakeWav(const WavLayout& layout) {
    Writer body;
    body.Tag("WAVE");
    if (layout.extraChunkFirst) {
        body.Tag("LIST");
        // The declared size leaves out the pad byte that RIFF adds after an odd-sized chunk. A
        // reader that skips 3 bytes instead of 4 would land on the pad byte and miss "fmt ".
        body.U32(3);
        body.Raw({'a', 'b', 'c', 0}); // 3 bytes and one pad byte
    }
    const bool extensible = layout.tag == 0xFFFE;
    body.Tag("fmt ");
    // The extensible form is the 16 basic bytes, a 2-byte extension size and the 22 bytes of
    // extension it announces, 40 in all.
    body.U32(extensible ? 40 : 16);
    body.U16(layout.tag);
    body.U16(layout.channels);
    body.U32(layout.rate);
    // Bytes per second, then bytes per frame below: the default layout gives 22050 * 1 * 16 / 8 =
    // 44100 and 2.
    body.U32(layout.rate * layout.channels * layout.bits / 8);
    body.U16(layout.channels * layout.bits / 8);
    body.U16(layout.bits);
    if (extensible) {
        body.U16(22);
        body.U16(layout.bits);
        body.U32(0);
        // The actual encoding sits in the first two bytes of the 16-byte sub-format; the 14 bytes
        // after it complete the identifier.
        body.U16(layout.subTag);
        body.Raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    body.Tag("data");
    // Only the declared size grows with the bonus. The bytes that follow and the RIFF size stay as
    // they are, so the file looks cut short.
    body.U32(static_cast<std::uint32_t>(layout.data.size()) + layout.dataSizeBonus);
    body.Raw(layout.data);
    Writer file;
    file.Tag("RIFF");
    file.U32(static_cast<std::uint32_t>(body.bytes.size()));
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    return file.bytes;
}

// Copies the floats in the host's byte order, which matches the file's only on a little-endian
// machine.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out;
    for (float v : values) {
        std::uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

std::vector<std::uint8_t> DoubleBytes(std::initializer_list<double> values) {
    std::vector<std::uint8_t> out;
    for (double v : values) {
        std::uint8_t b[8];
        std::memcpy(b, &v, 8);
        out.insert(out.end(), b, b + 8);
    }
    return out;
}

// The channels and samples here are what should come out, which can differ from the layout: four
// channels go in and one comes out.
struct FormatCase {
    const char* name;
    WavLayout layout;
    int channels;
    std::vector<std::int16_t> samples;
};

class WavDecoderFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavDecoderFormats, ConvertsToSixteenBits) {
    const FormatCase& c = GetParam();
    const auto result = DecodeWav(MakeWav(c.layout));
    ASSERT_TRUE(result.pcm) << result.error;
    EXPECT_FALSE(result.truncated);
    EXPECT_EQ(result.pcm->channels, c.channels);
    EXPECT_EQ(result.pcm->sampleRate, static_cast<int>(c.layout.rate));
    ASSERT_EQ(result.pcm->samples.size(), c.samples.size());
    // One step of tolerance leaves the decoder free in how it scales and rounds: 0.5 * 32767 is
    // 16383.5, while the table says 16384.
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_NEAR(result.pcm->samples[i], c.samples[i], 1) << "sample " << i;
}

// Some expected values worked out: 8-bit samples are unsigned around 128, so 0xFF becomes (255 -
// 128) * 256 = 32512. The 24-bit value 0x400000 loses its low byte and becomes 0x4000, or 16384.
// Four channels of 16384, 16384, 0 and 0 average to 8192. Floats beyond 1 are clamped and do not
// wrap round. The lambda at the end names each test after its case, so names must be unique and
// hold only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    All, WavDecoderFormats,
    testing::Values(
        FormatCase{"Pcm16MonoExact", {.data = {0xFF, 0x7F, 0x00, 0x80, 0x01, 0x00}}, 1, {32767, -32768, 1}},
        FormatCase{"Pcm8Unsigned", {.bits = 8, .data = {0x80, 0xFF, 0x00}}, 1, {0, 32512, -32767}},
        FormatCase{"Pcm24", {.bits = 24, .data = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}}, 1, {16384, -16384}},
        FormatCase{"Pcm32", {.bits = 32, .data = {0x00, 0x00, 0x00, 0x40}}, 1, {16384}},
        FormatCase{"Float32StereoClamped",
                   {.tag = 3, .channels = 2, .bits = 32, .data = FloatBytes({0.5f, -0.25f, 2.0f, -3.0f})},
                   2,
                   {16384, -8192, 32767, -32767}},
        FormatCase{"Float64", {.tag = 3, .bits = 64, .data = DoubleBytes({-0.5})}, 1, {-16384}},
        FormatCase{"ExtensiblePcm", {.tag = 0xFFFE, .subTag = 1, .data = {0x10, 0x00}}, 1, {16}},
        FormatCase{"ExtensibleFloat",
                   {.tag = 0xFFFE, .subTag = 3, .bits = 32, .data = FloatBytes({0.25f})},
                   1,
                   {8192}},
        FormatCase{"FourChannelsAveragedToMono",
                   {.channels = 4, .data = {0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
                   1,
                   {8192}},
        FormatCase{"OddChunkBeforeFmtIsSkipped", {.data = {0x05, 0x00}, .extraChunkFirst = true}, 1, {5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Six bytes are there and 14 are declared. A stereo frame takes 4 bytes, so the first frame gives
// 1 and 2, and the lone left sample 3 is dropped.
TEST(WavDecoder, DataChunkCutShortKeepsWholeFrames) {
    // Declares 8 bytes more than there are, and the last stereo frame is incomplete.
    WavLayout layout{.channels = 2, .data = {1, 0, 2, 0, 3, 0}, .dataSizeBonus = 8};
    const auto result = DecodeWav(MakeWav(layout));
    ASSERT_TRUE(result.pcm) << result.error;
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.pcm->samples, (std::vector<std::int16_t>{1, 2}));
}

struct BadCase {
    const char* name;
    std::vector<std::byte> bytes;
    const char* errorContains;
};

// With size 24, the 12-byte RIFF header and the 8-byte chunk header survive, but only 4 of the 16
// fmt bytes do.
std::vector<std::byte> Cut(std::vector<std::byte> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Returns a copy, so the case owns its bytes and does not point into the text.
std::vector<std::byte> TextBytes(std::string_view text) {
    const auto bytes = std::as_bytes(std::span(text));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::byte> WithoutData() {
    auto bytes = MakeWav({.data = {1, 0}});
    // The tag starts at 12 + 8 + 16 = 36: the RIFF header, the fmt chunk's header and its body.
    // This holds only for the plain layout without an extra chunk.
    bytes[36] = std::byte{'j'}; // rename "data" so no data chunk remains
    return bytes;
}

class WavDecoderRejects : public testing::TestWithParam<BadCase> {};

// Matches a fragment of the message, so its wording can change around the part that names the
// problem.
TEST_P(WavDecoderRejects, WithAReason) {
    const BadCase& c = GetParam();
    const auto result = DecodeWav(c.bytes);
    EXPECT_FALSE(result.pcm);
    EXPECT_NE(result.error.find(c.errorContains), std::string::npos) << result.error;
}

// "NoData" and "NoFrames" are separate failures: the first file has no data chunk, the second has
// one with zero bytes. With no channels the frame size in the header is 0 too, so that file has to
// be refused before anything is divided by it.
INSTANTIATE_TEST_SUITE_P(
    All, WavDecoderRejects,
    testing::Values(BadCase{"Empty", {}, "not a RIFF/WAVE"},
                    BadCase{"TextFile", TextBytes("this is not audio at all"), "not a RIFF/WAVE"},
                    BadCase{"FmtCutShort", Cut(MakeWav({.data = {1, 0}}), 24), "fmt chunk runs past"},
                    BadCase{"NoData", WithoutData(), "no data chunk"},
                    BadCase{"NoFrames", MakeWav({.data = {}}), "no audio frames"},
                    BadCase{"Compressed", MakeWav({.tag = 2, .data = {1, 0}}), "unsupported sample encoding"},
                    BadCase{"TwelveBits", MakeWav({.bits = 12, .data = {1, 0}}), "unsupported sample size"},
                    BadCase{"NoChannels", MakeWav({.channels = 0, .data = {1, 0}}), "no channels"},
                    BadCase{"ZeroRate", MakeWav({.rate = 0, .data = {1, 0}}), "implausible sample rate"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
