// Whole levels and drawn frames through the real application, on the shipped content.
#include "App/Application.h"
#include "BuildPaths.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Emptied on entry and not on exit: no state carries over from an earlier run, and the last run's
// files stay until the next call.
fs::path ScratchFolder(const char* name) {
    fs::path folder = fs::temp_directory_path() / (std::string("velmora-bench-") + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Has to run before an Application starts on the same folder. SetInt takes no store argument, so
// the local store is made current for the call, and the pointer is cleared before the store goes
// out of scope.
void StoreLevel(const fs::path& folder, int level) {
    Engine::SettingsStore store;
    store.Open(folder / "velmora.db");
    Engine::SettingsStore::SetCurrent(&store);
    Velmora::ADataManager::SetInt("LEVEL", level);
    Engine::SettingsStore::SetCurrent(nullptr);
}

// CPU time of the whole process, all threads together. Time spent sleeping doesn't count, unlike
// on a wall clock.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// One level of the given board played headless at a fixed 1/60 s frame, tile phase and battle.
void BM_WholeLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        // A fresh folder and a fixed seed start each iteration from the same state, whatever the
        // level before it saved.
        fs::path folder = ScratchFolder("level");
        StoreLevel(folder, static_cast<int>(state.range(0)));
        Velmora::App::Options options;
        options.headless = true;
        options.autoplay = 1;
        options.seed = 7;
        options.dataDir = folder.string();
        Velmora::App::Application app(options);
        // Taken after construction, so the CPU figure covers Start and the frames, while the
        // benchmark's own time also includes the folder setup.
        double before = CpuSeconds();
        if (!app.Start()) {
            state.SkipWithError("start failed");
            break;
        }
        while (app.Frame()) {
        }
        cpuSeconds += CpuSeconds() - before;
        gameSeconds += app.World().GameTime();
    }
    state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
    // Game seconds per CPU second: 120 s of play on 0.4 s of CPU gives 300. The check avoids a
    // division by zero when no level ran.
    state.counters["game_to_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(2);

// One frame of a 150-tile board (level 30) drawn by the software renderer at 540 x 1170.
void BM_DrawnFrame150Tiles(benchmark::State& state) {
    fs::path folder = ScratchFolder("draw");
    StoreLevel(folder, 30);
    Velmora::App::Options options;
    options.screenshot = (folder / "frame.png").string();
    options.dataDir = folder.string();
    Velmora::App::Application app(options);
    if (!app.Start()) {
        state.SkipWithError("start failed");
        return;
    }
    // Thirty untimed frames keep start-up work out of the measurement.
    for (int i = 0; i < 30; ++i)
        app.Frame();
    for (auto _ : state)
        app.Frame();
}
BENCHMARK(BM_DrawnFrame150Tiles)->Unit(benchmark::kMillisecond);

// The same target drawn by a bare SDL program: 150 textured quads and a line of text.
void BM_BareSdl150Quads(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 1170, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    fs::path picture = fs::path(VELMORA_RESOURCE_DIR) / "Sprites/Monsters/Monster1.png";
    SDL_Surface* surface = IMG_Load(picture.string().c_str());
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    // This function can be entered several times in one process, and SDL_ttf stays initialised
    // between the calls.
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    SDL_Texture* text = nullptr;
    if (font) {
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Level 30", SDL_Color{255, 255, 255, 255});
        text = SDL_CreateTextureFromSurface(renderer, line);
        SDL_FreeSurface(line);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 140, 200, 110, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 150; ++i) {
            // Ten columns and 15 rows: the last quad, i = 149, starts at 454, 860 and ends at 498,
            // 916, inside the target. Rows are 40 apart but 56 high, so each overlaps the one
            // above by 16.
            SDL_FRect dst{static_cast<float>(40 + (i % 10) * 46), static_cast<float>(300 + (i / 10) * 40), 44,
                          56};
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        }
        SDL_FRect where{200, 60, 140, 40};
        SDL_RenderCopyF(renderer, text, nullptr, &where);
        // SDL may queue draw calls until the present, so it belongs in the timed part.
        SDL_RenderPresent(renderer);
    }
    if (text) SDL_DestroyTexture(text);
    if (font) TTF_CloseFont(font);
    if (texture) SDL_DestroyTexture(texture);
    // The renderer draws into target's pixels, so it goes first and the surface last.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BareSdl150Quads)->Unit(benchmark::kMillisecond);

} // namespace
