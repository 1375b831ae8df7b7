#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Velmora {
class Mahjong;
}

namespace Velmora::App {

// A player for headless runs: touches free tiles through the real touch routing with a simple
// policy (complete or join a waiting place first; never fill the last empty place with a lone
// kind while a better move exists), one touch every TouchInterval seconds of game time.
class Autoplay {
public:
    struct LevelResult {
        int level = 0;
        std::string templateName;
        int tilesPlaced = 0;
        int dinosaursMade = 0;
        std::string ending;  // how the tile phase ended
    };

    Autoplay(Engine::World& world, int levels);
    // Called once per frame, after the world stepped. False when every level has been played.
    bool Step();
    const std::vector<LevelResult>& Results() const { return results_; }
    std::string Summary() const;

    static constexpr float TouchInterval = 0.25f;
    // A tile phase that has not ended after this long (game seconds) is given up.
    static constexpr float LevelTimeout = 600.0f;

private:
    enum class Phase { Home, Tiles, Ending };
    void BeginLevel();
    void FinishLevel(const std::string& ending);
    bool TouchBestTile();
    int Score(const Mahjong& tile) const;

    Engine::World& world_;
    int levels_;
    Phase phase_ = Phase::Home;
    double nextTouch_ = 0, levelStart_ = 0, endingSince_ = 0;
    LevelResult current_;
    std::vector<LevelResult> results_;
};

} // namespace Velmora::App
