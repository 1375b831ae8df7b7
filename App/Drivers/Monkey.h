#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Game.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Node;
class World;
} // namespace Engine

namespace Velmora {
class Map;
class Mahjong;
} // namespace Velmora

namespace Velmora::App {

// A seeded monkey for headless runs: it plays levels by random touches anywhere (free and
// locked tiles, places, swaps, bonuses, every button and window, back and reload at any
// moment), through the same touch routing a finger uses, and changes the time scale now and
// then. After every frame it checks the game's invariants and stops at the first that fails,
// with a message naming the seed and the frame; the same seed replays the same run.
class Monkey {
public:
    Monkey(Engine::World& world, int levels, unsigned seed);
    // Called once per frame, after the world stepped. False once every level has been played or
    // an invariant failed.
    bool Step();
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    std::string Summary() const;

    // Game seconds a board may stay in its tile phase with no tile that a touch could place.
    static constexpr double StallBound = 4.0;
    // Game seconds a level may last at most.
    static constexpr double LevelBound = 1200.0;

private:
    enum class TileWhere { Board, Place, Caught, Gone };
    struct Tracked {
        Engine::Ref<Mahjong> tile;
        std::string name;
        bool special = false;
        TileWhere where = TileWhere::Board;
    };

    void Act();
    void TouchRandomTile(bool freeOnly);
    void TouchRandomButton();
    void Fail(const std::string& what);

    // The invariants.
    void CheckTransitions();
    void CheckBoard();
    void CheckTiles();
    void CheckPlaces();
    void CheckTilePhaseEnds();
    void CheckNothingOfOldBoards();
    // Some free tile that a touch reaches would be placed (or is a special tile).
    bool PlaceableTileInReach();
    std::string Describe() const;
    // A screen element (an open window) lies over the tile.
    bool UnderWindow(const Mahjong& tile) const;

    int Uniform(int n); // 0 .. n - 1
    double Uniform01();

    Engine::World& world_;
    int levels_;
    unsigned seed_;
    std::mt19937 random_;
    std::string failure_;
    long long nextAction_ = 0;
    int played_ = 0, won_ = 0, lost_ = 0, left_ = 0, touches_ = 0;
    // State changes as the game raised them (from, to), shared with its listener.
    std::shared_ptr<std::vector<std::pair<States, States>>> changes_;
    bool listening_ = false;
    States last_{};
    // The current board and what it dealt.
    Engine::Ref<Map> board_;
    bool boardSeen_ = false;
    std::vector<Tracked> dealt_;
    double levelStart_ = 0, stalledSince_ = -1, endFoundAt_ = -1, nextReachCheck_ = 0;
    bool stalled_ = false;
    long long oldBoardCheckUntil_ = 0;
};

} // namespace Velmora::App
