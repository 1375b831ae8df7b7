/*
 * Measures what tweens cost a world stepped by hand on a manual clock. One benchmark keeps a fixed
 * set of endless moves running and times single frames; the other starts scale tweens and steps
 * through their whole duration in each iteration. Both make their world current before creating
 * nodes and clear it before the world is destroyed.
 */
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"

#include <benchmark/benchmark.h>

namespace {

// One frame with 1,000 running move tweens (root nodes, endless yoyo so none ends mid-run).
void BM_TweenFrame1000Moves(benchmark::State& state) {
    constexpr int count = 1000;
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    for (int i = 0; i < count; ++i) {
        Engine::Node* node = world.CreateNode("tile");
        // Rows of 30: tile 64 lands at x 4, z 2.
        node->SetPosition({static_cast<float>(i % 30), 0, static_cast<float>(i / 30)});
        Engine::Tweens::Move(node, node->Position() + glm::vec3(0, 0.25f, 0), 0.175f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    // An untimed first frame keeps the tweens' first step out of the measurement.
    world.StepFrames(1, 1.0 / 60);
    for (auto _ : state)
        world.StepFrames(1, 1.0 / 60);
    state.counters["ns_per_tween"] =
        benchmark::Counter(count * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenFrame1000Moves);

// Starting and finishing a board's worth of scale tweens: 150 tiles, each scaled to 0.01.
void BM_TweenBoardClear150(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    std::vector<Engine::Node*> tiles;
    for (int i = 0; i < 150; ++i)
        tiles.push_back(world.CreateNode("tile"));
    for (auto _ : state) {
        for (Engine::Node* tile : tiles) {
            // The previous round shrank the tile, so it has to be full size again for the tween to
            // have a distance to cover.
            tile->SetLocalScale(glm::vec3(1));
            Engine::Tweens::Scale(tile, 0.01f, 0.25f).SetEase(Engine::Ease::OutQuart);
        }
        // Matches the tweens' 0.25 s, about 15 frames.
        world.StepFor(0.25, 1.0 / 60);
    }
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenBoardClear150);

} // namespace
