/*
 * Recognises Ogg data and decodes a whole in-memory stream with one stb_vorbis call, then moves
 * the samples into the result type shared with the WAV decoder. Mono and stereo are copied
 * unchanged.
 */
#include "Engine/Audio/VorbisDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Engine {

bool IsOgg(std::span<const std::byte> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

WavDecodeResult DecodeVorbis(std::span<const std::byte> bytes) {
    WavDecodeResult result;
    // stb_vorbis takes the length as an int, so this check must come before the narrowing cast
    // below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.error = "Ogg file is too large";
        return result;
    }
    int channels = 0, rate = 0;
    short* raw = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &raw);
    // The decoder allocates its output with malloc; taking ownership before the checks frees it on
    // the error path too.
    const std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
    if (frames <= 0 || !raw || channels <= 0 || rate <= 0) {
        result.error = "not a readable Ogg Vorbis stream";
        return result;
    }
    DecodedPcm pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels <= 2 ? channels : 1;
    const std::size_t count = static_cast<std::size_t>(frames);
    if (channels <= 2) {
        // The frame count is per channel, so the interleaved buffer holds frames times channels
        // values.
        pcm.samples.assign(raw, raw + count * static_cast<std::size_t>(channels));
    } else {
        pcm.samples.resize(count);
        for (std::size_t f = 0; f < count; ++f) {
            long sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += raw[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            // The mean of 16-bit values always fits 16 bits; integer division truncates, so 100,
            // 200 and 50 give 116.
            pcm.samples[f] = static_cast<std::int16_t>(sum / channels);
        }
    }
    result.pcm = std::move(pcm);
    return result;
}

} // namespace Engine
