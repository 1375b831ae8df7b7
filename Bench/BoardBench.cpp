/*
 * Times how long Game::Reset takes on a 150-tile board, once alone and once with the frame that
 * follows. Both benchmarks write JSON templates and a scene to a temporary folder and point the
 * global resource and settings access at it. They then make a world current, load the scene and
 * step one frame before taking the game from VLBehaviour::GAME. The content is declared before the
 * world, so the world is destroyed while the folder and store still exist.
 */
#include "Engine/ComponentRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using json = nlohmann::ordered_json;

// A resource folder of its own: a tile like the game's (block, collider, picture, touch button
// on a world canvas), six dinosaur kinds, one 150-tile board on four layers, and a scene with
// the game, its managers, a camera and seven places.
class BoardContent {
public:
    // The process id keeps concurrent runs apart, and remove_all clears leftovers under the same
    // name. The library may call a benchmark function several times to settle its iteration count,
    // so this setup, component registration included, can run repeatedly in one process.
    explicit BoardContent(int tiles) {
        root_ = std::filesystem::temp_directory_path() / ("velmora-boardbench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        Write("Tiles/Tile", Tile());
        json kinds = json::array();
        for (int id = 1; id <= 6; ++id) {
            Write("Monsters/Monster" + std::to_string(id),
                  {{"name", "Kind" + std::to_string(id)},
                   {"components",
                    json::array({{{"type", "Monster"}, {"id", id}, {"desiredScale", 1.0}, {"hp", 10}}})}});
            kinds.push_back({{"res", "Monsters/Monster" + std::to_string(id)}, {"node", ""}});
        }
        Write("Maps/Map0", Board(tiles, kinds));
        Write("Scenes/Main", Scene());
        // The files are complete by now. Clearing the cache keeps content from an earlier root
        // from standing in for them, and the types are registered before a scene names them by
        // string.
        Engine::Resources::SetRoot(root_);
        Engine::Resources::ClearCache();
        Engine::RegisterEngineComponents();
        Velmora::GameUtils::RegisterGameUtilsComponents();
        Velmora::RegisterGameComponents();
        store_.Open(root_ / "settings.db");
        Engine::SettingsStore::SetCurrent(&store_);
    }
    ~BoardContent() {
        // The world is already gone here. The global pointer is cleared before the store closes,
        // and the store closes before its file is deleted with the folder.
        Velmora::VLBehaviour::ResetRegistry();
        Engine::SettingsStore::SetCurrent(nullptr);
        store_.Close();
        Engine::Resources::ClearCache();
        std::filesystem::remove_all(root_);
    }

private:
    void Write(const std::string& path, const json& data) {
        auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << data.dump();
    }
    // Node paths in a template start below its top node, as in "Canvas/Select". The picture at
    // 0.26 and the canvas at 0.27 sit just above half the tile height (0.25), in that order, and
    // the 90 degree turn about x lays them flat.
    static json Tile() {
        json white = {{"color", {1, 1, 1, 1}}};
        return {
            {"name", "Tile"},
            {"tag", "Mahjong"},
            {"components",
             json::array(
                 {{{"type", "MeshRenderer"}, {"size", {1.0, 0.5, 1.4}}, {"materials", {white, white}}},
                  {{"type", "BoxCollider"}, {"size", {1.0, 0.5, 1.4}}},
                  {{"type", "Mahjong"},
                   {"bSelect", {{"node", "Canvas/Select"}}},
                   {"spriteRenderer", {{"node", "Picture"}}}}})},
            {"children",
             json::array(
                 {{{"name", "Picture"},
                   {"position", {0, 0.26, 0}},
                   {"rotation", {90, 0, 0}},
                   {"components", json::array({{{"type", "SpriteRenderer"}}})}},
                  {{"name", "Canvas"},
                   {"position", {0, 0.27, 0}},
                   {"rotation", {90, 0, 0}},
                   {"components", json::array({{{"type", "RectTransform"}, {"sizeDelta", {1.0, 1.4}}},
                                               {{"type", "Canvas"}, {"renderMode", 1}}})},
                   {"children", json::array({{{"name", "Select"},
                                              {"components", json::array({{{"type", "RectTransform"}},
                                                                          {{"type", "Button"}}})}}})}}})}};
    }
    // Four layers in a brick pattern, 40 / 30 / 20 / 10 % of the tiles from the bottom up.
    static json Board(int tiles, const json& kinds) {
        json list = json::array();
        const float shares[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        int placed = 0;
        for (int layer = 0; layer < 4; ++layer) {
            // The top layer takes the remainder, so rounding can't change the total: 150 tiles
            // split into 60, 45, 30 and 15.
            int count = layer == 3 ? tiles - placed : static_cast<int>(std::lround(tiles * shares[layer]));
            // Aims at twice as many columns as rows: 60 tiles give sqrt(120) = 10.95, so 11
            // columns and 6 rows.
            int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 2.0))));
            // Half a tile of shift per layer makes upper tiles straddle lower ones. With 10
            // columns on layer 1, i = 13 is column 3, row 1: x = 0.5 + 3 = 3.5, y = 0.6, z = 0.7 +
            // 1.4 = 2.1.
            for (int i = 0; i < count; ++i)
                list.push_back(
                    {{"template", "Tiles/Tile"},
                     {"position",
                      {0.5 * layer + (i % columns) * 1.0, 0.6 * layer, 0.7 * layer + (i / columns) * 1.4}}});
            placed += count;
        }
        return {{"name", "Map0"},
                {"components", json::array({{{"type", "Map"},
                                             {"monsters", kinds},
                                             {"strangeTiles", json::array()},
                                             {"enemiesParent", {{"node", "Enemies"}}}}})},
                {"children", json::array({{{"name", "Enemies"},
                                           {"children", json::array({{{"template", "Monsters/Monster1"}}})}},
                                          {{"name", "Tiles"}, {"children", list}}})}};
    }
    static json Scene() {
        json places = json::array(), placeRefs = json::array();
        // Places stand at x = -6, -4 and so on up to 6. Scene references start with the root's
        // name, unlike those in templates, so a renamed or moved Player needs a change here too.
        for (int i = 0; i < 7; ++i) {
            places.push_back({{"name", "Place" + std::to_string(i)}, {"position", {-6 + 2 * i, 0, -4}}});
            placeRefs.push_back({{"node", "Root/Player/Place" + std::to_string(i)}});
        }
        return {
            {"roots",
             json::array(
                 {{{"name", "Root"},
                   {"components", json::array({{{"type", "Game"}},
                                               {{"type", "DataManager"}},
                                               {{"type", "ResourcesManager"}, {"numberMaps", 1}}})},
                   {"children",
                    json::array({{{"name", "Camera"},
                                  {"position", {4, 14, 4}},
                                  {"rotation", {90, 0, 0}},
                                  {"components", json::array({{{"type", "Camera"}},
                                                              {{"type", "Cam"},
                                                               {"vlCamera", {{"node", "Root/Camera"}}}}})}},
                                 {{"name", "Player"},
                                  {"components", json::array({{{"type", "Player"}, {"places", placeRefs}}})},
                                  {"children", places}}})}}})}};
    }

    std::filesystem::path root_;
    Engine::SettingsStore store_;
};

constexpr int Tiles = 150;
constexpr double Frame = 1.0 / 60.0;

// Game.Reset(): the old board goes, the template is copied under the game and dealt.
void BM_GameReset150(benchmark::State& state) {
    BoardContent content(Tiles);
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    world.LoadScene("Scenes/Main");
    world.StepFrames(1, Frame);
    Velmora::Game* game = Velmora::VLBehaviour::GAME.Get();
    for (auto _ : state) {
        game->Reset();
        // Work that Reset leaves for the next frame is done off the clock, so it neither counts
        // nor piles up over the iterations.
        state.PauseTiming();
        world.StepFrames(1, Frame);
        state.ResumeTiming();
    }
    // Read after the loop, so it reports the tiles of the last board dealt.
    state.counters["tiles"] =
        static_cast<double>(game->map->mahjongs.size() + game->map->mahjongSpecials.size());
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_GameReset150)->Unit(benchmark::kMillisecond);

// The same, with the frame that follows: the old board's destruction, the new tiles' first
// steps and their first cover test.
void BM_GameResetAndFirstFrame150(benchmark::State& state) {
    BoardContent content(Tiles);
    Engine::ManualClock clock;
    Engine::World world(&clock);
    Engine::World::SetCurrent(&world);
    world.LoadScene("Scenes/Main");
    world.StepFrames(1, Frame);
    Velmora::Game* game = Velmora::VLBehaviour::GAME.Get();
    for (auto _ : state) {
        game->Reset();
        // The step is FixedDeltaTime and not 1/60 s, so that the frame carries the physics step
        // the cover test runs in.
        world.StepFrames(1, Engine::World::FixedDeltaTime);
    }
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_GameResetAndFirstFrame150)->Unit(benchmark::kMillisecond);

} // namespace
