/*
 * Plays whole levels through real touches and gathers their figures. Step runs once a frame and
 * moves phase_ from Home through Starting, Tiles and Battle to Result, then round again.
 * PrepareBoard clears current_, the phases fill it and Record copies it into results_, whose size
 * drives both Done and the choice of the next template. Levels are timed in game time, but
 * advertisements and the wait for a start in real time, since game time stands still during an
 * advertisement. Summary and BalanceTable only read results_.
 */
#include "App/Drivers/Autoplay.h"

#include "App/Drivers/TouchPoint.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace Velmora::App {

namespace {} // namespace

// In report mode the level count is replaced: 12 maps with 5 levels each give 60. Without a
// resources manager templates_ stays 0, and PrepareBoard then leaves the board as it is. The start
// timeout already runs from here.
Autoplay::Autoplay(Engine::World& world, int levels, int levelsPerTemplate, bool bonuses)
    : world_(world), levels_(levels), levelsPerTemplate_(levelsPerTemplate), useBonuses_(bonuses),
      bonuses_(world, levelsPerTemplate > 0), waitingSince_(world.RealTime()) {
    if (levelsPerTemplate_ > 0 && VLBehaviour::RESOURCESMANAGER) {
        templates_ = VLBehaviour::RESOURCESMANAGER->numberMaps;
        levels_ = templates_ * levelsPerTemplate_;
    }
}

// Stuck levels are recorded too, so they use up the count like any other.
bool Autoplay::Done() const {
    return static_cast<int>(results_.size()) >= levels_;
}

// Only the house service's card can be closed here. With any other service the cast gives null and
// nothing is touched, while Step keeps waiting.
void Autoplay::CloseAdvertisement(GameUtils::AdsManager& ads) {
    auto* house = dynamic_cast<GameUtils::HouseAdService*>(ads.MediationService());
    GameUtils::HouseAdView* card = house ? house->Card() : nullptr;
    Engine::Button* close = card ? card->bClose.Get() : nullptr;
    if (!close || !close->GetNode()->ActiveInHierarchy()) return;
    // A rewarded card could be closed at once; wait for its reward, as a player would.
    if (ads._rewardedVisible && house->CardShown() && !house->RewardGiven()) return;
    auto* rt = close->GetNode()->GetComponent<Engine::RectTransform>();
    // One touch, then time for it to land: a second one would reach the screen below.
    if (!rt || world_.RealTime() - adTouchAt_ < 0.5) return;
    // The field starts at -1, so the first touch is allowed even at real time 0: 0 - (-1) is
    // already more than 0.5.
    adTouchAt_ = world_.RealTime();
    // The touch goes to the middle of the button, halfway between two opposite corners.
    auto c = rt->WorldCorners();
    Engine::TouchInput::Of(world_).Touch({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
}

bool Autoplay::Press(const char* button) {
    return Engine::TouchInput::Of(world_).PressButton(button);
}

// In report mode, the board of the next level is the template under test.
void Autoplay::PrepareBoard() {
    current_ = {};
    auto* resources = VLBehaviour::RESOURCESMANAGER.Get();
    if (levelsPerTemplate_ > 0 && resources && templates_ > 0) {
        // Whole-number division keeps the template for a full group: with 5 levels each, results 0
        // to 4 give index 0 and the fifth gives 1.
        int index = static_cast<int>(results_.size()) / levelsPerTemplate_;
        Map* wanted = resources->_GetMap(index);
        // The game is reset only when the template changes; repeated levels on one template skip
        // it.
        if (wanted && resources->mapLast.Get() != wanted) {
            resources->mapLast = wanted;
            VLBehaviour::GAME->Reset();
        }
        current_.templateIndex = index;
    }
    // Read after the swap, so the name belongs to the board about to be played.
    if (resources && resources->mapLast) current_.templateName = resources->mapLast->GetNode()->Name();
}

// Stores the level and moves to Result, so one level is recorded once. The caller sees to the
// game's own state.
void Autoplay::Record(const std::string& ending) {
    current_.ending = ending;
    current_.dinosaursMade = dinosaursMade_;
    current_.bonusesUsed = bonuses_.Used();
    // A stuck level keeps 0 battle seconds.
    if (ending != "stuck") current_.battleSeconds = world_.GameTime() - battleStart_;
    results_.push_back(current_);
    // The balance report keeps stdout for its table.
    FILE* out = levelsPerTemplate_ > 0 ? stderr : stdout;
    std::fprintf(out, "level %d  template %-6s  tiles placed %3d  dinosaurs %2d  bonuses %d  %s",
                 current_.level, current_.templateName.c_str(), current_.tilesPlaced, current_.dinosaursMade,
                 current_.bonusesUsed, ending.c_str());
    if (ending != "stuck") std::fprintf(out, " after a %.1f s battle", current_.battleSeconds);
    std::fprintf(out, "\n");
    // Flushed per level, so progress shows at once even when the output goes to a pipe or file.
    std::fflush(out);
    phase_ = Phase::Result;
    phaseSince_ = world_.GameTime();
}

// Needs a player, which TouchBestTile checks. A tile whose kind already waits twice gets 10, one
// that waits once 6. A lone kind gets 1 with three places empty, but -10 when it would take the
// last. The special tile's 4 therefore ranks below any match and above any lone tile.
int Autoplay::Score(const Mahjong& tile) const {
    const Kind kind = tile.Picture();
    int empties = 0;
    bool joins = false, completes = false;
    for (const auto& v : ReadPlaces(VLBehaviour::PLAYER->places)) {
        if (v.Empty()) ++empties;
        if (v.Waiting() && v.kind && v.kind == kind) {
            joins = true;
            if (v.tiles == 2) completes = true;
        }
    }
    if (tile.tile) return 4; // a special tile clears tiles without taking a place
    if (completes) return 10;
    if (joins) return 6;
    if (empties == 0) return -100;
    return empties == 1 ? -10 : 1;
}

bool Autoplay::TouchBestTile() {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!map || !VLBehaviour::PLAYER) return false;
    // Best first; only the candidates tried are looked for on the screen (a costly query).
    std::vector<std::pair<int, Mahjong*>> candidates;
    for (auto* list : {&map->mahjongs, &map->mahjongSpecials})
        for (auto& ref : *list) {
            Mahjong* m = ref.Get();
            if (!m || m->isLock || m->dead || m->isSelected || !m->bSelect) continue;
            const int score = Score(*m);
            // At -100 no place can take the tile, so it never becomes a candidate; a tile at -10
            // stays as a last resort.
            if (score > -100) candidates.emplace_back(score, m);
        }
    // The stable sort leaves equal scores in board order, with ordinary tiles ahead of special
    // ones.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, m] : candidates) {
        // Hidden under other tiles, it is passed over.
        auto point = TouchPoint(world_, *m);
        if (!point) continue;
        Engine::TouchInput::Of(world_).Touch(*point);
        // Counted at the touch, and only for tiles that go to a place.
        if (!m->tile) ++current_.tilesPlaced;
        return true;
    }
    return false;
}

// The order of checks matters: a missing game stops the run, an advertisement takes the whole
// frame, then come the two timeouts and only then the phase. The advertisement check returns early
// so that no touch meant for the board is made while one covers it.
bool Autoplay::Step() {
    Game* game = VLBehaviour::GAME.Get();
    if (!game) {
        Engine::Log::Error("autoplay: the scene has no game to play; stopping");
        failed_ = true;
        return false;
    }
    // A full-screen advertisement holds the game (its time stands still): close it once it
    // lets itself be closed, like a player would.
    if (auto* ads = VLBehaviour::VLMANAGER ? VLBehaviour::VLMANAGER->adsManager.Get() : nullptr;
        ads && ads->IsInterstitialOrRewardedVisible()) {
        CloseAdvertisement(*ads);
        return true;
    }
    double now = world_.GameTime();
    // Read once, so the whole step judges by the state before its own touches; their effect is
    // seen on a later frame.
    States state = game->state();
    // While a level or its result is on, the start of the wait moves along with real time. If
    // Result is left at 100 s, the error comes once the clock passes 160 s without a start.
    if (phase_ != Phase::Home && phase_ != Phase::Starting) {
        waitingSince_ = world_.RealTime();
    } else if (world_.RealTime() - waitingSince_ > StartTimeout) {
        Engine::Log::Error("autoplay: no level started within " +
                           std::to_string(static_cast<int>(StartTimeout)) + " s (the game stays in state " +
                           std::to_string(static_cast<int>(state)) + (game->map ? "" : ", without a board") +
                           "); stopping");
        failed_ = true;
        return false;
    }
    // Home and Result are left out because levelStart_ there still belongs to a level already
    // recorded.
    if (phase_ != Phase::Home && phase_ != Phase::Result && now - levelStart_ > LevelTimeout) {
        Engine::Log::Warning("autoplay: level " + std::to_string(current_.level) + " did not end (" +
                             Describe() + "); going home");
        // Record puts the phase on Result; a second later that phase finds the game at Home and
        // carries on from there.
        Record("stuck");
        game->state(States::Home);
        return true;
    }
    switch (phase_) {
    case Phase::Home:
        // Also ends a run that was asked for 0 levels before anything is pressed.
        if (Done()) return false;
        // Keeps waiting until the home screen has a board; the start timeout above limits how
        // long.
        if (state != States::Home || !game->map) break;
        PrepareBoard();
        // Set after PrepareBoard, which clears current_.
        current_.level = VLBehaviour::DATAMANAGER ? VLBehaviour::DATAMANAGER->GetLevel() : 0;
        levelStart_ = now;
        if (Press("bPlay")) {
            phase_ = Phase::Starting;
        } else {
            Engine::Log::Error("autoplay: the home screen has no play button");
            return false;
        }
        break;
    case Phase::Starting:
        if (state == States::Playing) {
            // The bonus count starts afresh only once the game really plays, not at the press of
            // the button.
            bonuses_.StartLevel();
            phase_ = Phase::Tiles;
            nextTouch_ = now + TouchInterval;
        }
        break;
    case Phase::Tiles:
        if (VLBehaviour::PLAYER && VLBehaviour::PLAYER->TilePhaseEnded()) {
            // Taken as the tile phase ends, so it is the number that goes into the battle,
            // whatever happens there.
            dinosaursMade_ = CountDinosaurs();
            battleStart_ = now;
            phase_ = Phase::Battle;
        } else if (now >= nextTouch_) {
            // One action per interval: a tile is played only when bonuses are off or Act finds
            // none worth using.
            if (!useBonuses_ || !bonuses_.Act()) TouchBestTile();
            nextTouch_ = now + TouchInterval;
        }
        // Going on into the battle check lets a result already showing be recorded on this same
        // frame.
        [[fallthrough]];
    case Phase::Battle:
        if (state == States::Win) Record("won");
        if (state == States::Lose) Record("lost");
        break;
    case Phase::Result:
        // A moment on the result screen, then on through its button; the run ends on the last
        // level's result screen, which is what its last frame shows.
        if (now - phaseSince_ < 1.0) break;
        if (Done()) return false;
        // Pressing a button does not change phase_. It stays at Result until a later frame finds
        // the game at Home, which also covers the forced return below when the button is missing.
        if (state == States::Home) {
            phase_ = Phase::Home;
        } else if (!Press(state == States::Win ? "bNext" : "bRetry")) {
            game->state(States::Home);
        }
        break;
    }
    return true;
}

// What the board and the places hold, for the log line of a level that did not end.
std::string Autoplay::Describe() const {
    // Gives a line such as "places: dino empty tiles:2; board: 9 free, 14 locked, 0 selected",
    // followed by the state and any special conditions.
    std::string text = "places:";
    if (VLBehaviour::PLAYER)
        for (const auto& v : ReadPlaces(VLBehaviour::PLAYER->places))
            text += v.dinosaurs > 0 ? " dino" : v.Empty() ? " empty" : " tiles:" + std::to_string(v.tiles);
    int free = 0, locked = 0, selected = 0;
    if (Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr)
        for (auto* list : {&map->mahjongs, &map->mahjongSpecials})
            for (auto& m : *list) {
                if (!m || m->dead) continue;
                // Selection is tested before the lock, so a tile that is both is counted once, as
                // selected.
                if (m->isSelected)
                    ++selected;
                else if (m->isLock)
                    ++locked;
                else
                    ++free;
            }
    return text + "; board: " + std::to_string(free) + " free, " + std::to_string(locked) + " locked, " +
           std::to_string(selected) + " selected; state " +
           std::to_string(static_cast<int>(VLBehaviour::GAME ? VLBehaviour::GAME->state() : States::None)) +
           (VLBehaviour::PLAYER && VLBehaviour::PLAYER->TilePhaseEnded() ? ", tile phase ended" : "") +
           (VLBehaviour::PLAYER ? ", selection mode " + std::to_string(VLBehaviour::PLAYER->specialSelection)
                                : "") +
           (VLBehaviour::PLAYER && !VLBehaviour::PLAYER->PlacesSettled() ? ", places moving" : "");
}

// Counts places holding at least one dinosaur, so two in the same place add 1. Without a player
// the answer is 0.
int Autoplay::CountDinosaurs() const {
    int count = 0;
    if (VLBehaviour::PLAYER)
        for (const auto& v : ReadPlaces(VLBehaviour::PLAYER->places))
            count += v.dinosaurs > 0;
    return count;
}

// The three endings must be spelled as Step passes them to Record; each comparison adds 1 or 0.
std::string Autoplay::Summary() const {
    int won = 0, lost = 0, stuck = 0, tiles = 0, dinos = 0;
    for (auto& r : results_) {
        won += r.ending == "won";
        lost += r.ending == "lost";
        stuck += r.ending == "stuck";
        tiles += r.tilesPlaced;
        dinos += r.dinosaursMade;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "summary: %zu levels, %d won, %d lost, %d stuck, %d tiles placed, %d dinosaurs made",
                  results_.size(), won, lost, stuck, tiles, dinos);
    return line;
}

// Rows come out in template order, because the map is sorted by index. Levels played outside
// report mode all share index -1 and form one row.
std::string Autoplay::BalanceTable() const {
    struct Row {
        std::string name;
        int runs = 0, wins = 0, dinos = 0, bonuses = 0;
        double battle = 0;
    };
    std::map<int, Row> rows;
    for (auto& r : results_) {
        // The first level of a template creates its row with zeros. Each row therefore has at
        // least one run, and the means below never divide by zero.
        Row& row = rows[r.templateIndex];
        row.name = r.templateName;
        ++row.runs;
        row.wins += r.ending == "won";
        row.dinos += r.dinosaursMade;
        row.bonuses += r.bonusesUsed;
        row.battle += r.battleSeconds;
    }
    std::string out = "| template | levels | win rate | dinosaurs made (mean) | bonuses used (mean) | battle "
                      "length (mean, game s) |\n"
                      "|---|---|---|---|---|---|\n";
    char line[256];
    for (auto& [index, row] : rows) {
        // Means are taken over all runs: 3 wins in 4 levels print as 75 %, and a stuck level
        // lowers the mean battle length with its 0 seconds.
        std::snprintf(line, sizeof line, "| %s | %d | %.0f %% | %.1f | %.1f | %.1f |\n", row.name.c_str(),
                      row.runs, 100.0 * row.wins / row.runs, static_cast<double>(row.dinos) / row.runs,
                      static_cast<double>(row.bonuses) / row.runs, row.battle / row.runs);
        out += line;
    }
    return out;
}

} // namespace Velmora::App
