#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct DecodedPcm {
    int channels = 0; // 1 or 2
    int sampleRate = 0;
    std::vector<std::int16_t> samples; // interleaved
};

struct WavDecodeResult {
    std::optional<DecodedPcm> pcm; // absent when the image cannot be read
    std::string error;             // why not, when pcm is absent
    bool truncated = false;        // the data chunk ran past the end; its whole frames were kept
};

// Parses a RIFF/WAVE image: integer PCM of 8, 16, 24 or 32 bits or 32/64-bit float, plain or
// extensible format. Converts to 16 bits; more than two channels are averaged down to mono.
WavDecodeResult DecodeWav(std::span<const std::byte> bytes);

} // namespace Engine
