/*
 * Turns a file or a block of samples into a shared clip. Load reads the whole file into memory,
 * lets its first bytes choose the decoder and moves the decoded PCM into the private constructor.
 * FromSamples checks its arguments itself, since no decoder has vetted them. Both log a refusal
 * and return null, and each clip constructed draws a fresh id.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Audio/WavDecoder.h"
#include "Engine/Log.h"

#include <atomic>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {
std::uint64_t NextClipId() {
    // Counts from 1 and is atomic, so clips made on different threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)),
      id_(NextClipId()) {}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    const std::string where = path.string();
    std::error_code error;
    // With the error code argument a failed lookup comes back as false instead of an exception, so
    // it takes the same path as a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Error("Audio clip file is missing or not a file", where);
        return nullptr;
    }
    std::vector<char> raw;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            Log::Error("Audio clip file cannot be opened", where);
            return nullptr;
        }
        raw.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& failure) {
        // The stream buffer reports read errors (EIO and the like) by throwing.
        Log::Error(std::string("Audio clip file cannot be read: ") + failure.what(), where);
        return nullptr;
    }
    // A view into raw, not a copy: raw has to outlive the decoding below.
    const auto bytes = std::as_bytes(std::span<const char>(raw));
    const bool ogg = IsOgg(bytes);
    WavDecodeResult decoded = ogg ? DecodeVorbis(bytes) : DecodeWav(bytes);
    if (!decoded.pcm) {
        Log::Error(std::string("Audio clip is not a readable ") + (ogg ? "Ogg Vorbis" : "WAV") +
                       " file: " + decoded.error,
                   where);
        return nullptr;
    }
    // A truncated file still has PCM, so it only warns and goes on to make a clip.
    if (decoded.truncated) Log::Warning("Audio clip data is cut short; playing what is there", where);
    DecodedPcm& pcm = *decoded.pcm;
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(path.stem().string(), pcm.channels, pcm.sampleRate, std::move(pcm.samples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<std::int16_t> interleaved) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip needs 1 or 2 channels, got " + std::to_string(channels), name);
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error("Audio clip needs a positive sample rate", name);
        return nullptr;
    }
    // Samples are interleaved, so the count must divide by the channels: 5 samples in stereo would
    // leave half a frame and are refused.
    if (interleaved.empty() || interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Audio clip needs at least one whole frame of samples", name);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(interleaved)));
}

} // namespace Engine
