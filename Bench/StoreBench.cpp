/*
 * Times integer writes and reads through ADataManager against a settings store kept in a file.
 * StoreFixture opens the store, makes it current and builds the keys before the timed loop starts,
 * and its destructor undoes this afterwards. Both benchmarks walk the whole key list in one
 * iteration, so SetCounters multiplies iterations by KeyCount to report the cost of a single call.
 */
#include "Engine/Store/SettingsStore.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int KeyCount = 10000;

// A store on a real file in a fresh temporary folder, current for the benchmark's run.
class StoreFixture {
public:
    StoreFixture()
        : _folder(std::filesystem::temp_directory_path() /
                  ("velmora-store-bench-" + std::to_string(::getpid()))) {
        // A folder left behind under the same process id would bring its old keys into the run.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        _store.Open(_folder / "settings.db");
        Engine::SettingsStore::SetCurrent(&_store);
        for (int i = 0; i < KeyCount; ++i)
            keys.push_back("BENCH" + std::to_string(i));
    }
    ~StoreFixture() {
        // The store stops being current before it closes, and the folder goes last, once the file
        // is no longer open.
        Engine::SettingsStore::SetCurrent(nullptr);
        _store.Close();
        std::filesystem::remove_all(_folder);
    }

    std::vector<std::string> keys;

private:
    std::filesystem::path _folder;
    Engine::SettingsStore _store;
};

void SetCounters(benchmark::State& state) {
    const auto operations = static_cast<double>(state.iterations()) * KeyCount;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
    // Rate plus invert gives time per operation: 3 iterations are 30,000 operations, so 0.3 s
    // shows as 10 microseconds.
    state.counters["per_op"] =
        benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One iteration: 10,000 committed SetInt calls on distinct keys.
void BM_StoreSetInt(benchmark::State& state) {
    StoreFixture fixture;
    // Keeps rising across iterations, so a key is not rewritten with the value it already holds.
    int value = 0;
    for (auto _ : state) {
        for (const auto& key : fixture.keys)
            Velmora::ADataManager::SetInt(key, ++value);
    }
    SetCounters(state);
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration: 10,000 GetInt calls on the keys written beforehand.
void BM_StoreGetInt(benchmark::State& state) {
    StoreFixture fixture;
    for (int i = 0; i < KeyCount; ++i)
        Velmora::ADataManager::SetInt(fixture.keys[i], i);
    // One pass adds 0 to 9,999, which is 49,995,000, so a 32-bit sum would overflow on the 43rd
    // pass.
    int64_t sum = 0;
    for (auto _ : state) {
        for (const auto& key : fixture.keys)
            sum += Velmora::ADataManager::GetInt(key, 0);
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state);
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
