#include "BuildPaths.h"
#include "Engine/Audio/NullAudioDevice.h"
#include "Engine/Device/DataFolder.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Time.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "GameUtils/Scripts/VLManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The tool kit started in a world on a manual clock over a temporary store, with a null audio
// device whose clock jumps a second at every reading, so one-shots end at once and the device's
// own bookkeeping stays flat: what is measured is the sound player's work per request.
class SoundFixture {
public:
    SoundFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-sound-bench-" + std::to_string(::getpid()))),
          world_(std::in_place, &clock_) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previousData_ = Engine::DataFolder::Path();
        Engine::DataFolder::SetPath(folder_);
        store_.Open(folder_ / "velmora.db");
        Engine::SettingsStore::SetCurrent(&store_);
        Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
        Engine::World::SetCurrent(&*world_);
        Velmora::GameUtils::SoundOutput::Install(
            std::make_unique<Engine::NullAudioDevice>([this] { return deviceTime_ += 1.0; }));
        Velmora::GameUtils::RegisterGameUtilsComponents();
        Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
        world_->StepFrames(1, 1.0 / 60);
    }
    ~SoundFixture() {
        world_.reset();
        Engine::World::SetCurrent(nullptr);
        Velmora::GameUtils::SoundOutput::Install(nullptr);
        Engine::SettingsStore::SetCurrent(nullptr);
        store_.Close();
        Engine::Resources::SetRoot({});
        Engine::DataFolder::SetPath(previousData_);
        std::filesystem::remove_all(folder_);
    }

    Velmora::GameUtils::SoundManager& Sound() {
        return *Velmora::GameUtils::VLManager::VLMANAGER->soundManager;
    }
    void Frame() { world_->StepFrames(1, 1.0 / 60); }

    // 50 live effect channels, the last one under the key "warm".
    void FillChannels(benchmark::State& state) {
        auto& sound = Sound();
        for (int i = 0; i < 49; ++i)
            sound.PlayEffect("Pop", 1, 1.0f, std::to_string(i), 0);
        sound.PlayEffect("Pop", 1, 1.0f, "warm", 0);
        if (sound.EffectChannelCount() != 50) state.SkipWithError("expected 50 live channels");
    }

private:
    std::filesystem::path folder_, previousData_;
    Engine::SettingsStore store_;
    Engine::ManualClock clock_;
    std::optional<Engine::World> world_;
    double deviceTime_ = 0;
};

// One PlayEffect on a channel that already exists (delta 0, so none is refused), with 50 live
// channels to sweep in the clean-up of dead channels that every request makes. The player's
// effect settings were already read this frame.
void BM_PlayEffectWarmChannel(benchmark::State& state) {
    SoundFixture fixture;
    fixture.FillChannels(state);
    auto& sound = fixture.Sound();
    for (auto _ : state)
        benchmark::DoNotOptimize(sound.PlayEffect("Pop", 1, 1.1f, "warm", 0));
    state.counters["channels"] = static_cast<double>(sound.EffectChannelCount());
}
BENCHMARK(BM_PlayEffectWarmChannel)->Unit(benchmark::kMicrosecond);

// The same request as the first of its frame, which reads the player's effect settings from the
// store (a frame is stepped, untimed, before each one).
void BM_PlayEffectFirstOfFrame(benchmark::State& state) {
    SoundFixture fixture;
    fixture.FillChannels(state);
    auto& sound = fixture.Sound();
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Frame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sound.PlayEffect("Pop", 1, 1.1f, "warm", 0));
    }
}
BENCHMARK(BM_PlayEffectFirstOfFrame)->Unit(benchmark::kMicrosecond);

} // namespace
