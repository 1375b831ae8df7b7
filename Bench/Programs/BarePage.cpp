// The bare SDL page: the anchor scripts/measure prints beside the game's page. Built with the
// game's toolchain, libraries and page shell, it opens the canvas as the game does (the viewport
// at the device pixel ratio, drawn through WebGL), draws the game's backdrop once and stamps
// that first frame (Module.velmoraFirstFrame), then idles with no frame loop.
//
//   ?frames=N   draws the backdrop, 150 tiles and a line of text in each of N animation frames
//               (scripts/measure times the frame loop's iterations from the page's side).
#include "BareScene.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* g_renderer = nullptr;
BareScene* g_scene = nullptr;
int g_framesLeft = 0;

void Frame() {
    g_scene->DrawBoard();
    SDL_RenderPresent(g_renderer);
    if (--g_framesLeft <= 0) emscripten_cancel_main_loop();
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare page: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, BareScene::Width,
                         BareScene::Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    g_renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
    if (!g_renderer) {
        std::fprintf(stderr, "bare page: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    static BareScene scene(g_renderer, "/resources", "/fonts/DejaVuSans-Bold.ttf");
    if (!scene.Loaded()) std::fprintf(stderr, "bare page: the backdrop did not load: %s\n", SDL_GetError());
    g_scene = &scene;
    scene.DrawBackdrop();
    SDL_RenderPresent(g_renderer);
    EM_ASM({ Module.velmoraFirstFrame = performance.timeOrigin + performance.now(); });
    g_framesLeft = EM_ASM_INT({ return +(new URLSearchParams(location.search).get('frames') || 0); });
    if (g_framesLeft > 0) emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
