// Cost of turning a text into a picture the first frame it shows (later frames reuse it): a
// Latin line in the font's own glyphs, and Chinese lines that fall back glyph by glyph.
#include "Engine/Render/FontCache.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

void RenderUncached(benchmark::State& state, const char* text, int wrap) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        Engine::FontCache fonts(renderer);
        for (auto _ : state) {
            benchmark::DoNotOptimize(fonts.Render(text, "DejaVuSans-Bold", 40, true, wrap));
            fonts.EndFrame(); // unused next round: dropped, so every round renders afresh
            fonts.EndFrame();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void BM_TextLatin(benchmark::State& state) {
    RenderUncached(state, "Choose your language", 0);
}
void BM_TextChineseFallback(benchmark::State& state) {
    RenderUncached(state, "选择要进化的种类", 0);
}
void BM_TextMixedWrapped(benchmark::State& state) {
    RenderUncached(state, "生物和图标造型：game-icons.net 贡献者，CC BY 3.0", 400);
}
BENCHMARK(BM_TextLatin);
BENCHMARK(BM_TextChineseFallback);
BENCHMARK(BM_TextMixedWrapped);

} // namespace
