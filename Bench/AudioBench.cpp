// Mixing cost of the OpenAL backend, rendered through the loopback device (no sound card).
#include "Engine/Audio/OpenALAudioDevice.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

constexpr int kRate = 44100;

std::shared_ptr<const Engine::AudioClip> ChordClip() {
    std::vector<std::int16_t> samples(kRate); // one second, looped
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(
            8000 * (std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 330 * t)));
    }
    return Engine::AudioClip::FromSamples("Chord", 1, kRate, std::move(samples));
}

// One iteration renders one second of audio with `voices` looping voices, half of them 3D and
// all at different pitches, so the resampler and panner do real work.
void BM_MixOneSecond(benchmark::State& state) {
    auto device = Engine::OpenALAudioDevice::OpenLoopback(kRate);
    if (!device) {
        state.SkipWithError("OpenAL loopback unavailable");
        return;
    }
    const auto clip = ChordClip();
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        const Engine::VoiceId voice = device->CreateVoice();
        device->SetClip(voice, clip);
        device->SetLoop(voice, true);
        device->SetVolume(voice, 1.0f / 16);
        device->SetPitch(voice, 0.8f + 0.025f * static_cast<float>(i));
        if (i % 2) {
            device->SetSpatialBlend(voice, 1);
            device->SetPosition(voice, {static_cast<float>(i) - 8, 0, -3});
        }
        device->Play(voice);
    }
    std::vector<float> chunk(2 * kRate / 100); // 10 ms, a usual device update
    for (auto _ : state) {
        for (int update = 0; update < 100; ++update) {
            device->Render(chunk);
            benchmark::DoNotOptimize(chunk.data());
        }
    }
    // Seconds of audio mixed per second of work: how many times faster than real time.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
