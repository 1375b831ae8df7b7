#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Log.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace AudioTest {

// A mono sine clip made in code, so signal tests know exactly what went in.
inline std::shared_ptr<const Engine::AudioClip> Tone(double frequency, double seconds, int rate = 44100,
                                                     double amplitude = 0.5) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate)));
    return Engine::AudioClip::FromSamples("Tone", 1, rate, std::move(samples));
}

// Root mean square of one channel (0 left, 1 right) or of both (-1) of interleaved stereo.
inline double Rms(std::span<const float> stereo, int channel = -1) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Dominant frequency of the left channel from its rising zero crossings.
inline double ZeroCrossingFrequency(std::span<const float> stereo, int rate) {
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(stereo.size() / 2) / rate);
}

// Collects log lines for the life of the object.
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string message;
        std::string context;
    };
    LogCapture() {
        previous_ = Engine::Log::SetSink(
            [this](Engine::LogLevel level, const std::string& message, const std::string& context) {
                lines_.push_back({level, message, context});
            });
    }
    ~LogCapture() { Engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int Count(Engine::LogLevel level) const {
        int n = 0;
        for (const Line& line : lines_)
            n += line.level == level;
        return n;
    }

private:
    Engine::Log::Sink previous_;
    std::vector<Line> lines_;
};

} // namespace AudioTest
