#include "Engine/Component.h"
#include "Engine/Node.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/World.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A tile's cover test, run in every physics step (the worst case: no tile ever unlocks).
class CoverTest : public Engine::Component {
    ENGINE_COMPONENT(CoverTest)
public:
    bool covered = true;
    void FixedUpdate() override {
        Engine::Node* n = GetNode();
        Engine::RaycastHit hit;
        covered = Engine::Physics::BoxCast(n->Position(), {0.33f, 0.25f, 0.66f}, n->Up(), hit, n->Rotation());
    }
};

// A mahjong stack: four layers in a brick pattern, each upper layer half a tile off and
// smaller, 40 / 30 / 20 / 10 % of the tiles from the bottom up.
void BuildBoard(Engine::World& world, int tiles) {
    const glm::vec3 size{0.7f, 0.5f, 1.4f};
    Engine::Node* board = world.CreateNode("board");
    const float shares[4] = {0.4f, 0.3f, 0.2f, 0.1f};
    int placed = 0;
    for (int layer = 0; layer < 4; ++layer) {
        int count = layer == 3 ? tiles - placed : static_cast<int>(std::lround(tiles * shares[layer]));
        // Rows are twice as long as a tile is wide, so the layer is about square.
        int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 2.0))));
        glm::vec3 offset = glm::vec3(size.x, 0, size.z) * (0.5f * layer);
        for (int i = 0; i < count; ++i) {
            Engine::Node* tile = world.CreateNode("tile", board);
            tile->SetLocalPosition(offset +
                                   glm::vec3((i % columns) * size.x, layer * size.y, (i / columns) * size.z));
            tile->AddComponent<Engine::BoxCollider>()->size = size;
            tile->AddComponent<CoverTest>();
        }
        placed += count;
    }
}

// One frame holding one physics step in which every tile box-casts upward.
void BM_CoverTestStep(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    int tiles = static_cast<int>(state.range(0));
    BuildBoard(world, tiles);
    world.StepFrames(1, Engine::World::FixedDeltaTime);
    for (auto _ : state)
        world.StepFrames(1, Engine::World::FixedDeltaTime);
    state.counters["ns_per_tile"] =
        benchmark::Counter(static_cast<double>(tiles) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_CoverTestStep)->Arg(150)->Arg(1500)->Unit(benchmark::kMicrosecond);

} // namespace
