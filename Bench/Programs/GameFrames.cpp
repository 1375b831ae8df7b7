// Frame times of the real game on the largest board (level 30, 150 tiles), drawn offscreen by
// the software renderer at 540 x 1170 while the automatic player plays: tiles fly, merge and
// pulse. Prints the median and p99 of the frames in milliseconds (scripts/measure).
//
//   velmora_frames [FRAMES] [whole]
//
// "whole" draws every frame in full instead of only where it changed (builds whose drawing
// has no such choice draw whole frames anyway).
#include "App/Application.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    fs::path folder = fs::temp_directory_path() / "velmora-frames";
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
    options.autoplay = 1;
    options.seed = 7;
    Velmora::App::Application app(options);
    if (!app.Start()) return 1;
    if (argc > 2 && std::strcmp(argv[2], "whole") == 0)
        if (auto* draw = app.World().GetSystem<Engine::DrawSystem>()) draw->partialRedraw = false;
    // The home screen, the play button and the board's first settling are not the steady state.
    for (int i = 0; i < 120; ++i)
        app.Frame();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!app.Frame()) break;
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf("frame-median-ms %.2f\nframe-p99-ms %.2f\n", times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)]);
    fs::remove_all(folder);
    return 0;
}
