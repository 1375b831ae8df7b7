#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Decoded sound: interleaved signed 16-bit PCM, mono or stereo. Immutable once made, shared by
// every voice that plays it.
class AudioClip {
public:
    // Reads a WAV file (integer PCM of 8 to 32 bits or float) or an Ogg Vorbis file, told apart by
    // their first bytes; more than two channels are mixed down to mono. Named after the file's
    // stem. A missing or malformed file logs an error and gives null.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    // A clip from samples made in code. Channels 1 or 2, a positive rate and at least one frame,
    // or it logs an error and gives null.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<std::int16_t> interleaved);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate_); }
    std::span<const std::int16_t> Samples() const { return samples_; }
    // Unique for the run and never reused, unlike the clip's address (devices key caches by it).
    std::uint64_t Id() const { return id_; }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

} // namespace Engine
