/*
 * Walks the chunks of an in-memory RIFF image, remembers the first fmt and data chunks, and
 * converts the data to 16-bit samples frame by frame. ParseFormat decides whether the layout is
 * supported, and DecodeWav turns its message into a failed result through Fail. SampleAt does no
 * checking of its own: it relies on ParseFormat having accepted the format and on the frame count
 * being derived from the data chunk's real size.
 */
#include "Engine/Audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from little-endian bytes, so neither the host's byte order nor the pointer's
// alignment matters. The caller must ensure four readable bytes.
std::uint32_t ReadU32(const std::byte* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const std::byte* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8);
}
bool TagIs(const std::byte* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t encoding = 0; // kFormatPcm or kFormatFloat once resolved
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

WavDecodeResult Fail(std::string error) {
    WavDecodeResult result;
    result.error = std::move(error);
    return result;
}

// Returns the reason for refusal, or nullopt on success. The format is filled in as parsing goes,
// so after a refusal it may be partly set and must not be used.
std::optional<std::string> ParseFormat(std::span<const std::byte> chunk, Format& format) {
    if (chunk.size() < 16) return "fmt chunk is too short";
    std::uint16_t tag = ReadU16(&chunk[0]);
    format.channels = ReadU16(&chunk[2]);
    // Capped before the cast so a huge rate cannot turn negative; the cap is still far above the
    // limit checked below, so such a rate is refused.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(&chunk[4]), 1u << 30));
    format.blockAlign = ReadU16(&chunk[12]);
    format.bits = ReadU16(&chunk[14]);
    if (tag == kFormatExtensible) {
        if (chunk.size() < 26) return "extensible fmt chunk is too short";
        tag = ReadU16(&chunk[24]); // first two bytes of the sub-format GUID carry the plain format
    }
    if (tag != kFormatPcm && tag != kFormatFloat)
        return "unsupported sample encoding " + std::to_string(tag) + " (only PCM and float)";
    format.encoding = tag;
    const bool bitsOk =
        tag == kFormatPcm ? (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32)
                          : (format.bits == 32 || format.bits == 64);
    if (!bitsOk) return "unsupported sample size of " + std::to_string(format.bits) + " bits";
    if (format.channels < 1) return "no channels";
    if (format.sampleRate < 1 || format.sampleRate > 768000)
        return "implausible sample rate " + std::to_string(format.sampleRate);
    // Also guarantees a nonzero block size, which DecodeWav divides by. Three channels of 16 bits
    // must give 6.
    if (format.blockAlign != format.channels * format.bits / 8)
        return "block size " + std::to_string(format.blockAlign) + " does not match the channels and bits";
    return std::nullopt;
}

float SampleAt(const std::byte* p, const Format& format) {
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 maps to -1, 128 to 0 and 255 to about 0.992.
        return (static_cast<float>(static_cast<std::uint8_t>(p[0])) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
        // The bytes go into the top of the word so that the sample's sign bit becomes the
        // integer's; the shift back then extends it. FF FF FF becomes -256, then -1.
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                                   static_cast<std::uint32_t>(p[2]) << 24);
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    case 32:
        if (format.encoding == kFormatFloat) {
            float f;
            std::uint32_t raw = ReadU32(p);
            // Copying the bits reinterprets them as a float without breaking the aliasing rules.
            std::memcpy(&f, &raw, sizeof f);
            return f;
        }
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0);
    case 64: {
        std::uint64_t raw =
            static_cast<std::uint64_t>(ReadU32(p)) | static_cast<std::uint64_t>(ReadU32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return static_cast<float>(d);
    }
    }
    return 0;
}

std::int16_t ToInt16(float v) {
    // NaN passes through clamp unchanged and has no meaningful rounding, so it becomes silence, as
    // do infinities.
    if (!std::isfinite(v)) return 0;
    // Scaling by 32767 keeps +1 within range, so results span -32767 to 32767; 0.5 gives 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

WavDecodeResult DecodeWav(std::span<const std::byte> bytes) {
    // The size test comes first so that the tag reads stay within the image.
    if (bytes.size() < 12 || !TagIs(&bytes[0], "RIFF") || !TagIs(&bytes[8], "WAVE"))
        return Fail("not a RIFF/WAVE file");

    std::optional<std::span<const std::byte>> fmtChunk, dataChunk;
    bool truncated = false;
    std::size_t at = 12;
    // Fewer than eight bytes left cannot hold a chunk header, so such a tail is ignored.
    while (at + 8 <= bytes.size()) {
        const std::byte* header = &bytes[at];
        const std::size_t declared = ReadU32(header + 4);
        const std::size_t available = bytes.size() - (at + 8);
        // Limiting the size to what remains keeps the body inside the image whatever the header
        // declares.
        const std::size_t size = std::min(declared, available);
        const auto body = bytes.subspan(at + 8, size);
        // The first chunk of each kind wins and repeats are skipped. Parsing waits until the walk
        // ends, so fmt and data may come in either order.
        if (TagIs(header, "fmt ") && !fmtChunk) {
            if (size < declared) return Fail("fmt chunk runs past the end of the file");
            fmtChunk = body;
        } else if (TagIs(header, "data") && !dataChunk) {
            // Unlike a cut fmt chunk, a cut data chunk is accepted and only flagged.
            truncated = size < declared;
            dataChunk = body;
        }
        if (size < declared) break;
        // An odd size of 5 advances by 8 + 5 + 1 = 14; without the pad byte the next header would
        // be read one byte early.
        at += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    if (!fmtChunk) return Fail("no fmt chunk");
    if (!dataChunk) return Fail("no data chunk");

    Format format;
    if (auto error = ParseFormat(*fmtChunk, format)) return Fail(*error);

    // Integer division drops a partial last frame: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = dataChunk->size() / static_cast<std::size_t>(format.blockAlign);
    if (frames == 0) return Fail("no audio frames");

    DecodedPcm pcm;
    pcm.sampleRate = format.sampleRate;
    pcm.channels = format.channels == 2 ? 2 : 1;
    pcm.samples.reserve(frames * static_cast<std::size_t>(pcm.channels));
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bits / 8);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::byte* base = dataChunk->data() + frame * static_cast<std::size_t>(format.blockAlign);
        if (format.channels <= 2) {
            for (int c = 0; c < format.channels; ++c) {
                const std::byte* p = base + static_cast<std::size_t>(c) * bytesPerSample;
                // 16-bit input is kept bit-exact; the float path would shave the extremes.
                pcm.samples.push_back(format.bits == 16 ? static_cast<std::int16_t>(ReadU16(p))
                                                        : ToInt16(SampleAt(p, format)));
            }
        } else {
            // Averaging happens in float, so clamping and rounding are applied once, to the mean.
            float sum = 0;
            for (int c = 0; c < format.channels; ++c)
                sum += SampleAt(base + static_cast<std::size_t>(c) * bytesPerSample, format);
            pcm.samples.push_back(ToInt16(sum / static_cast<float>(format.channels)));
        }
    }
    WavDecodeResult result;
    result.pcm = std::move(pcm);
    result.truncated = truncated;
    return result;
}

} // namespace Engine
