/*
 * Plays boards by touching tiles, one decision per frame in Step. The phases go round from Home to
 * Tiles to Ending and back: BeginLevel starts a board, TouchBestTile picks a tile at each interval
 * by its Score, and FinishLevel stores the outcome. current_ collects one level's figures until
 * FinishLevel copies it into results_, whose size decides when the run is over.
 */
#include "App/Autoplay.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include <cstdio>
#include <map>

namespace Velmora::App {

namespace {

// What one place holds at this moment. The defaults describe an empty place, which is also the
// answer for a null node.
struct PlaceView {
    bool empty = true;
    bool occupied = false;  // a dinosaur stands there
    std::shared_ptr<Engine::Sprite> kind;
    int count = 0;
};

// Looks at direct children only. If tiles of several kinds stood in one place, the last one with a
// renderer would give the kind.
PlaceView Look(Engine::Node* place) {
    PlaceView v;
    if (!place) return v;
    for (size_t i = 0; i < place->ChildCount(); ++i) {
        Engine::Node* child = place->Child(i);
        // A child waiting to be destroyed is still in the list; counting it would make a cleared
        // place look filled.
        if (child->PendingDestroy()) continue;
        if (child->GetComponent<Monster>()) {
            v.empty = false;
            v.occupied = true;
        } else if (auto* m = child->GetComponent<Mahjong>()) {
            v.empty = false;
            ++v.count;
            if (m->spriteRenderer) v.kind = m->spriteRenderer->sprite;
        }
    }
    return v;
}

// Kinds are compared by sprite pointer. A null result matches nothing, because Score also requires
// the place's kind to be set.
std::shared_ptr<Engine::Sprite> Shown(const Mahjong& m) { return m.spriteRenderer ? m.spriteRenderer->sprite : nullptr; }

} // namespace

Autoplay::Autoplay(Engine::World& world, int levels) : world_(world), levels_(levels) {}

// Needs a game, which Step has checked. The first touch comes one full interval after the start.
void Autoplay::BeginLevel() {
    Game* game = VLBehaviour::GAME.Get();
    current_ = {};
    current_.level = VLBehaviour::DATAMANAGER ? VLBehaviour::DATAMANAGER->GetLevel() : 0;
    if (VLBehaviour::RESOURCESMANAGER && VLBehaviour::RESOURCESMANAGER->mapLast)
        current_.templateName = VLBehaviour::RESOURCESMANAGER->mapLast->GetNode()->Name();
    game->state(States::Playing);
    levelStart_ = world_.GameTime();
    nextTouch_ = levelStart_ + TouchInterval;
    phase_ = Phase::Tiles;
}

// The dinosaurs are counted before the push, since results_ receives a copy of current_.
void Autoplay::FinishLevel(const std::string& ending) {
    current_.ending = ending;
    if (VLBehaviour::PLAYER)
        for (auto& place : VLBehaviour::PLAYER->places)
            if (place && Look(place.Get()).occupied) ++current_.dinosaursMade;
    results_.push_back(current_);
    std::printf("level %d  template %-6s  tiles placed %3d  dinosaurs %d  %s\n", current_.level,
                current_.templateName.c_str(), current_.tilesPlaced, current_.dinosaursMade, ending.c_str());
    std::fflush(stdout);
    phase_ = Phase::Ending;
    endingSince_ = world_.GameTime();
}

// Needs a player. With a matching pair waiting the tile scores 10, with a single match 6. Without
// a match it scores 1 while two or more places are empty, -10 for the last empty one and -100 when
// none is left.
int Autoplay::Score(const Mahjong& tile) const {
    auto kind = Shown(tile);
    int empties = 0;
    bool joins = false, completes = false;
    for (auto& place : VLBehaviour::PLAYER->places) {
        PlaceView v = Look(place.Get());
        if (v.empty) ++empties;
        if (!v.occupied && v.kind && v.kind == kind && v.count < 3) {
            joins = true;
            if (v.count == 2) completes = true;
        }
    }
    if (tile.tile) return 4;  // a special tile clears tiles without taking a place
    if (completes) return 10;
    if (joins) return 6;
    if (empties == 0) return -100;
    return empties == 1 ? -10 : 1;
}

bool Autoplay::TouchBestTile() {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    Engine::Camera* camera = VLBehaviour::CAM ? VLBehaviour::CAM->GetNode()->GetComponentInChildren<Engine::Camera>(true) : nullptr;
    // Falls back to a camera on the node itself when the search through its children finds none.
    if (!camera && VLBehaviour::CAM) camera = VLBehaviour::CAM->GetNode()->GetComponent<Engine::Camera>();
    if (!map || !camera || !VLBehaviour::PLAYER) return false;
    auto& input = Engine::TouchInput::Of(world_);
    Mahjong* best = nullptr;
    glm::vec2 bestPoint{0.0f};
    int bestScore = -1000;
    auto consider = [&](const std::vector<Engine::Ref<Mahjong>>& list) {
        for (auto& ref : list) {
            Mahjong* m = ref.Get();
            if (!m || m->isLock || m->isSelected || m->dead || !m->bSelect) continue;
            auto* rt = m->bSelect->GetNode()->GetComponent<Engine::RectTransform>();
            if (!rt) continue;
            // Corners 0 and 2 are opposite each other, so their mean is the centre of the button.
            auto corners = rt->WorldCorners();
            glm::vec3 center = (corners[0] + corners[2]) * 0.5f;
            glm::vec2 point(camera->WorldToScreenPoint(center));
            if (input.ButtonAt(point) != m->bSelect.Get()) continue;  // hidden under another tile
            int score = Score(*m);
            // The strict comparison keeps the first of equal tiles, and ordinary tiles are
            // considered before special ones.
            if (score > bestScore) {
                bestScore = score;
                best = m;
                bestPoint = point;
            }
        }
    };
    consider(map->mahjongs);
    consider(map->mahjongSpecials);
    // A score of -10 still passes, so the last place is filled when nothing better is in reach;
    // -100 means no touch at all.
    if (!best || bestScore <= -100) return false;
    input.Touch(bestPoint);
    // Special tiles take no place and are left out of the count.
    if (!best->tile) ++current_.tilesPlaced;
    return true;
}

bool Autoplay::Step() {
    Game* game = VLBehaviour::GAME.Get();
    if (!game) return false;
    double now = world_.GameTime();
    switch (phase_) {
    case Phase::Home:
        // Tested before a board is begun, so a run of 0 levels ends on its first step.
        if (static_cast<int>(results_.size()) >= levels_) return false;
        if (game->state() == States::Home && game->map) BeginLevel();
        break;
    case Phase::Tiles:
        // Comes before the time limit, so a board ending on the very frame of the timeout still
        // counts as ended.
        if (VLBehaviour::PLAYER && VLBehaviour::PLAYER->TilePhaseEnded()) {
            FinishLevel("tile phase ended");
        } else if (now - levelStart_ > LevelTimeout) {
            FinishLevel("gave up");
        } else if (now >= nextTouch_) {
            TouchBestTile();
            // Moves on even when no tile could be touched; the search is repeated after the next
            // interval.
            nextTouch_ = now + TouchInterval;
        }
        break;
    case Phase::Ending:
        // Let the board clear, then go back home for the next board.
        if (now - endingSince_ >= 2.5) {
            game->state(States::Home);
            phase_ = Phase::Home;
        }
        break;
    }
    return true;
}

std::string Autoplay::Summary() const {
    int tiles = 0, dinos = 0, ended = 0;
    for (auto& r : results_) {
        tiles += r.tilesPlaced;
        dinos += r.dinosaursMade;
        // Has to match the text Step passes to FinishLevel, or the level is not counted.
        if (r.ending == "tile phase ended") ++ended;
    }
    char line[256];
    std::snprintf(line, sizeof line, "summary: %zu levels, %d tile phases ended, %d tiles placed, %d dinosaurs made",
                  results_.size(), ended, tiles, dinos);
    return line;
}

} // namespace Velmora::App
