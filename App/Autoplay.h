#pragma once
#include "App/AutoplayBonuses.h"

#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Velmora {
class Mahjong;
}
namespace Velmora::GameUtils {
class AdsManager;
}

namespace Velmora::App {

// A player for headless runs. It plays whole levels from the home screen through the real touch
// routing: the screens' buttons (play, next, retry) and the tiles, with a simple policy:
// complete or join a waiting place first, and never fill the last empty place with a lone kind
// while a better move exists. One touch every TouchInterval seconds of game time. A full-screen
// advertisement is closed through its close button once that shows.
class Autoplay {
public:
    struct LevelResult {
        int level = 0;
        int templateIndex = -1;
        std::string templateName;
        int tilesPlaced = 0;
        int dinosaursMade = 0;
        int bonusesUsed = 0;
        std::string ending; // how the level ended: "won", "lost" or "stuck"
        double battleSeconds = 0;
    };

    // levels: how many levels to play. With levelsPerTemplate > 0 it instead plays that many
    // levels on each board template in turn (the balance report, where every bonus starts each
    // level with a use). bonuses: whether it uses the bonuses.
    Autoplay(Engine::World& world, int levels, int levelsPerTemplate = 0, bool bonuses = true);
    // Called once per frame, after the world stepped. False when every level has been played,
    // or when no level could be started (Failed()).
    bool Step();
    // True when a level could not be started within StartTimeout: the run cannot play.
    bool Failed() const { return failed_; }
    const std::vector<LevelResult>& Results() const { return results_; }
    std::string Summary() const;
    // Per template: win rate, mean dinosaurs made, mean bonuses used, mean battle length (a
    // Markdown table).
    std::string BalanceTable() const;

    static constexpr float TouchInterval = 0.25f;
    // A level that has not ended after this long (game seconds) is abandoned as stuck.
    static constexpr float LevelTimeout = 900.0f;
    // A level that has not started this long (real seconds) after the player could last have
    // started one means the game cannot start levels at all (a damaged scene, say).
    static constexpr double StartTimeout = 60.0;

private:
    enum class Phase { Home, Starting, Tiles, Battle, Result };
    bool Done() const;
    void PrepareBoard();
    void Record(const std::string& ending);
    bool TouchBestTile();
    int Score(const Mahjong& tile) const;
    bool Press(const char* button);
    void CloseAdvertisement(GameUtils::AdsManager& ads);
    int CountDinosaurs() const;
    std::string Describe() const;

    Engine::World& world_;
    int levels_, levelsPerTemplate_, templates_ = 0;
    bool useBonuses_;
    AutoplayBonuses bonuses_;
    Phase phase_ = Phase::Home;
    double nextTouch_ = 0, levelStart_ = 0, phaseSince_ = 0, battleStart_ = 0;
    int dinosaursMade_ = 0;
    double adTouchAt_ = -1; // real time of the last touch on an advertisement's close button
    double waitingSince_;   // real time since which a level is waited for to start
    bool failed_ = false;
    LevelResult current_;
    std::vector<LevelResult> results_;
};

} // namespace Velmora::App
