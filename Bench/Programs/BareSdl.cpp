// A bare SDL program doing what the game does at its simplest, so scripts/measure can print the
// game's figures beside an anchor measured on the same machine in the same run.
//
//   velmora_bare paint [software|default] [SECONDS]
//       Opens a 540 x 1170 window, draws one backdrop and prints the wall-clock moment of its
//       first present ("first-paint-ns N", CLOCK_REALTIME). Then waits for events for SECONDS
//       (default 0) and prints the CPU time that wait used and the peak RSS.
//   velmora_bare frames N
//       Draws N frames offscreen with the software renderer at 540 x 1170: a backdrop blitted
//       1:1, 150 tiles (three opaque faces and a picture each, as triangles) and a line of text.
//       Prints the frame time median and p99 in milliseconds.
#include "BareScene.h"
#include "BuildPaths.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

long long NowNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long PeakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int Paint(bool software, double seconds) {
    // SDL would otherwise present a software window through a GL texture, loading GL.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          BareScene::Width, BareScene::Height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!renderer) return 1;
    {
        BareScene scene(renderer, VELMORA_RESOURCE_DIR, FontPath);
        scene.DrawBackdrop();
        SDL_RenderPresent(renderer);
        std::printf("first-paint-ns %lld\n", NowNs(CLOCK_REALTIME));
        std::fflush(stdout);
        long long cpuBefore = NowNs(CLOCK_PROCESS_CPUTIME_ID);
        Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
        while (SDL_GetTicks64() < end) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(end - SDL_GetTicks64()) + 1) && e.type == SDL_QUIT)
                break;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                scene.DrawBackdrop();
                SDL_RenderPresent(renderer);
            }
        }
        std::printf("idle-cpu-ms %.1f\n",
                    static_cast<double>(NowNs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / 1e6);
        std::printf("peak-rss-kib %ld\n", PeakRssKiB());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int Frames(int count) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, BareScene::Width, BareScene::Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) return 1;
    std::vector<double> times;
    {
        BareScene scene(renderer, VELMORA_RESOURCE_DIR, FontPath);
        for (int frame = 0; frame < count; ++frame) {
            auto start = std::chrono::steady_clock::now();
            scene.DrawBoard();
            SDL_RenderPresent(renderer);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("frame-median-ms %.2f\nframe-p99-ms %.2f\n", times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)]);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "paint") {
        bool software = !(argc > 2 && std::strcmp(argv[2], "default") == 0);
        return Paint(software, argc > 3 ? std::atof(argv[3]) : 0.0);
    }
    if (mode == "frames") return Frames(argc > 2 ? std::max(1, std::atoi(argv[2])) : 300);
    std::fputs("usage: velmora_bare paint [software|default] [SECONDS] | frames N\n", stderr);
    return 2;
}
