// Frame times of the real game on the largest board (level 30, 150 tiles), drawn offscreen by
// the software renderer at 540 x 1170. Prints the median and p99 of the frames in milliseconds
// (scripts/measure).
//
//   velmora_frames [FRAMES] [whole|pulse]
//
// By default the automatic player plays: tiles fly, merge and pulse. "whole" draws every frame
// in full instead of only where it changed (builds whose drawing has no such choice draw whole
// frames anyway). "pulse" places two tiles and then touches nothing, so only the hint pulses,
// and also prints the processor time those frames take per 10 s of play at 60 frames a second.
#include "App/Application.h"
#include "App/Drivers/TouchPoint.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Touches the first free tile the touch routing can reach; false when none is.
bool TouchFreeTile(Engine::World& world) {
    Velmora::Map* map = Velmora::VLBehaviour::GAME ? Velmora::VLBehaviour::GAME->map.Get() : nullptr;
    if (!map) return false;
    for (auto& ref : map->mahjongs) {
        const Velmora::Mahjong* m = ref.Get();
        if (!m || m->isLock || m->dead || m->isSelected) continue;
        if (auto point = Velmora::App::TouchPoint(world, *m)) {
            Engine::TouchInput::Of(world).Touch(*point);
            return true;
        }
    }
    return false;
}

// The board in play with two tiles placed, then past the hint's wait: only the hint moves.
bool StartPulse(Velmora::App::Application& app) {
    Engine::World& world = app.World();
    for (int i = 0; i < 60; ++i)
        app.Frame();
    if (!Engine::TouchInput::Of(world).PressButton("bPlay")) return false;
    for (int i = 0; i < 120; ++i)
        app.Frame();
    for (int placed = 0; placed < 2; ++placed) {
        if (!TouchFreeTile(world)) return false;
        for (int i = 0; i < 90; ++i)
            app.Frame();
    }
    for (int i = 0; i < 330; ++i)
        app.Frame();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const char* mode = argc > 2 ? argv[2] : "";
    const bool pulse = std::strcmp(mode, "pulse") == 0;
    fs::path folder = fs::temp_directory_path() / ("velmora-frames-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        Engine::SettingsStore store;
        store.Open(folder / "velmora.db");
        Engine::SettingsStore::SetCurrent(&store);
        Velmora::ADataManager::SetInt("LEVEL", 30);
        Engine::SettingsStore::SetCurrent(nullptr);
    }
    Velmora::App::Options options;
    options.screenshot = (folder / "frame.png").string();
    options.dataDir = folder.string();
    if (!pulse) options.autoplay = 1;
    options.seed = 7;
    Velmora::App::Application app(options);
    if (!app.Start()) return 1;
    if (std::strcmp(mode, "whole") == 0)
        if (auto* draw = app.World().GetSystem<Engine::DrawSystem>()) draw->partialRedraw = false;
    if (pulse) {
        if (!StartPulse(app)) {
            std::fprintf(stderr, "velmora_frames: no board with free tiles to place\n");
            return 1;
        }
    } else {
        // The home screen, the play button and the board's first settling are not the steady state.
        for (int i = 0; i < 120; ++i)
            app.Frame();
    }
    std::vector<double> times;
    int redrawn = 0;
    const double cpuStart = CpuMs();
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!app.Frame()) break;
        if (app.Drawing() && !app.Drawing()->Changed().empty()) ++redrawn;
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpu = CpuMs() - cpuStart;
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf("frame-median-ms %.2f\nframe-p99-ms %.2f\n", times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)]);
    std::printf("frames-redrawn %d of %zu\n", redrawn, times.size());
    if (pulse) std::printf("pulse-cpu-ms-per-10s %.0f\n", cpu * 600.0 / static_cast<double>(times.size()));
    fs::remove_all(folder);
    return 0;
}
