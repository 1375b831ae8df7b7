/*
 * Measures three basic engine costs: dispatching Update to 1,000 components, destroying 1,000
 * nodes, and testing a Ref to a live node. The first two drive a world by hand through StepFrames,
 * with a component that does almost nothing, so the engine's own work dominates.
 */
#include "Engine/Component.h"
#include "Engine/World.h"

#include <benchmark/benchmark.h>

namespace {

class Counter : public Engine::Component {
    ENGINE_COMPONENT(Counter)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// One frame's dispatch with 1,000 active nodes, each with one per-frame component.
void BM_FrameDispatch1000(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    for (int i = 0; i < 1000; ++i)
        world.CreateNode("n")->AddComponent<Counter>();
    world.StepFrames(1, 1.0 / 60);
    for (auto _ : state)
        world.StepFrames(1, 1.0 / 60);
    // Rate plus invert gives seconds per component: 10 iterations in 50 us are 10,000 updates, so
    // 5e-9 s, or 5 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameDispatch1000);

// End-of-frame destruction of 1,000 nodes.
void BM_Destroy1000(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Engine::Node*> nodes;
        for (int i = 0; i < 1000; ++i) {
            nodes.push_back(world.CreateNode("n"));
            nodes.back()->AddComponent<Counter>();
        }
        state.ResumeTiming();
        for (auto* n : nodes)
            world.Destroy(n);
        // The frame is inside the timing because the destruction completes at its end.
        world.StepFrames(1, 1.0 / 60);
    }
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_Destroy1000);

void BM_HandleCheck(benchmark::State& state) {
    Engine::Node node("n");
    Engine::Ref<Engine::Node> ref(&node);
    for (auto _ : state)
        benchmark::DoNotOptimize(static_cast<bool>(ref));
}
BENCHMARK(BM_HandleCheck);

} // namespace
