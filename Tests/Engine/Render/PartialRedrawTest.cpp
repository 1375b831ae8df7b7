// Frames redrawn only where they changed must equal frames drawn whole, pixel for pixel.
#include "App/Drivers/Autoplay.h"
#include "BuildPaths.h"
#include "Engine/Render/DrawSystem.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/VLBootstrapper.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/Harness.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Width = 540, Height = 1170;

// An offscreen software target and the drawing system on it.
struct Target {
    explicit Target(bool partial) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        draw = std::make_unique<Engine::DrawSystem>(renderer, true);
        draw->partialRedraw = partial;
    }
    ~Target() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Index of the first pixel that differs from other's, or -1.
    long FirstDifference(const Target& other) const {
        SDL_RenderFlush(renderer);
        SDL_RenderFlush(other.renderer);
        for (int y = 0; y < Height; ++y) {
            auto* a = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            auto* b = static_cast<const uint8_t*>(other.surface->pixels) + y * other.surface->pitch;
            if (std::memcmp(a, b, Width * 4) != 0)
                for (int x = 0; x < Width; ++x)
                    if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) return static_cast<long>(y) * Width + x;
        }
        return -1;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<Engine::DrawSystem> draw;
};

class PartialRedraw : public Testing::GameFixture {
protected:
    void SetUp() override { OpenEnvironment(VELMORA_RESOURCE_DIR, "velmora-redraw", 11); }
    void TearDown() override { CloseEnvironment(); }
    Testing::Harness h;
};

// The largest board played by the automatic player: the home screen, tiles flying to places,
// tiles unlocking, merges and the hint pulse all change parts of the frame.
TEST_F(PartialRedraw, EveryFrameEqualsAWholeRedraw) {
    Velmora::ADataManager::SetInt("LEVEL", 30);
    Target partial(true), whole(false);
    Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
    ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
    Velmora::App::Autoplay autoplay(h.world, 1);
    size_t partialFrames = 0;
    for (int frame = 0; frame < 420; ++frame) {
        h.Frames(1);
        partial.draw->Run(h.world);
        whole.draw->Run(h.world);
        autoplay.Step();
        const auto& changed = partial.draw->Changed();
        if (!changed.empty() && !(changed.size() == 1 && changed[0].w == Width && changed[0].h == Height))
            ++partialFrames;
        ASSERT_EQ(partial.FirstDifference(whole), -1) << "frame " << frame;
    }
    // The comparison means something only if most frames were partial.
    EXPECT_GT(partialFrames, 100u);
}

// A frame with nothing new draws nothing and reports no change.
TEST_F(PartialRedraw, UnchangedFrameDrawsNothing) {
    Target partial(true);
    Velmora::GameUtils::VLBootstrapper::ExecuteVLManager();
    ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
    for (int frame = 0; frame < 240; ++frame) {
        h.Frames(1);
        partial.draw->Run(h.world);
    }
    ASSERT_EQ(partial.draw->Changed().size(), 0u);
    // Painting over the target shows that nothing is drawn again while nothing changes.
    SDL_RenderFlush(partial.renderer);
    std::memset(partial.surface->pixels, 0, static_cast<size_t>(partial.surface->pitch) * Height);
    h.Frames(1);
    partial.draw->Run(h.world);
    SDL_RenderFlush(partial.renderer);
    EXPECT_EQ(static_cast<uint32_t*>(partial.surface->pixels)[Width * 600 + 270], 0u);
}

} // namespace
