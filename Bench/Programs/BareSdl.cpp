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
#include "BuildPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Width = 540, Height = 1170;

long long NowNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string Resource(const char* relative) {
    return std::string(VELMORA_RESOURCE_DIR) + "/" + relative;
}

SDL_Texture* Load(SDL_Renderer* renderer, const char* relative) {
    SDL_Surface* surface = IMG_Load(Resource(relative).c_str());
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// The backdrop scaled once to the output size, as a game that keeps pictures at their drawn size.
SDL_Texture* Backdrop(SDL_Renderer* renderer) {
    SDL_Surface* loaded = IMG_Load(Resource("Sprites/Backgrounds/Game.png").c_str());
    if (!loaded) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, loaded->format->format);
    SDL_BlitScaled(loaded, nullptr, scaled, nullptr);
    SDL_FreeSurface(loaded);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_FreeSurface(scaled);
    return texture;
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
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!renderer) return 1;
    SDL_Texture* backdrop = Backdrop(renderer);
    SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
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
            SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    std::printf("idle-cpu-ms %.1f\n", static_cast<double>(NowNs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / 1e6);
    std::printf("peak-rss-kib %ld\n", PeakRssKiB());
    SDL_DestroyTexture(backdrop);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void Quad(std::vector<SDL_Vertex>& out, const SDL_FPoint (&p)[4], SDL_Color color, bool uv) {
    static const SDL_FPoint corners[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i], color, uv ? corners[i] : SDL_FPoint{0, 0}});
}

int Frames(int count) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) return 1;
    SDL_Texture* backdrop = Backdrop(renderer);
    SDL_Texture* picture = Load(renderer, "Sprites/Monsters/Monster1.png");
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    SDL_Texture* text = nullptr;
    if (font) {
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Level 30", SDL_Color{255, 255, 255, 255});
        text = SDL_CreateTextureFromSurface(renderer, line);
        SDL_FreeSurface(line);
    }
    std::vector<double> times;
    std::vector<SDL_Vertex> faces, pictureQuad;
    for (int frame = 0; frame < count; ++frame) {
        auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        for (int i = 0; i < 150; ++i) {
            float x = static_cast<float>(60 + (i % 10) * 44), y = static_cast<float>(260 + (i / 10) * 30);
            faces.clear();
            Quad(faces, {{x, y + 50}, {x + 4, y}, {x + 44, y}, {x + 46, y + 50}}, {230, 210, 180, 255},
                 false);
            Quad(faces, {{x, y + 50}, {x + 46, y + 50}, {x + 46, y + 58}, {x, y + 58}}, {180, 150, 120, 255},
                 false);
            Quad(faces, {{x + 46, y + 50}, {x + 44, y}, {x + 47, y + 2}, {x + 48, y + 56}},
                 {200, 170, 140, 255}, false);
            SDL_RenderGeometry(renderer, nullptr, faces.data(), static_cast<int>(faces.size()), nullptr, 0);
            pictureQuad.clear();
            Quad(pictureQuad, {{x + 6, y + 42}, {x + 8, y + 6}, {x + 40, y + 6}, {x + 42, y + 42}},
                 {255, 255, 255, 255}, true);
            SDL_RenderGeometry(renderer, picture, pictureQuad.data(), static_cast<int>(pictureQuad.size()),
                               nullptr, 0);
        }
        SDL_FRect where{200, 60, 140, 40};
        SDL_RenderCopyF(renderer, text, nullptr, &where);
        SDL_RenderPresent(renderer);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("frame-median-ms %.2f\nframe-p99-ms %.2f\n", times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)]);
    if (text) SDL_DestroyTexture(text);
    if (font) TTF_CloseFont(font);
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(backdrop);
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
