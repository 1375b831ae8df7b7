/*
 * Drives the game with random touches and tests its rules on each Step call, until a rule fails or
 * enough levels are over. Step runs the checks first and then acts, on frames spaced at random.
 * CheckTransitions replays the state changes that a listener has recorded. CheckBoard stores the
 * current board and the list of tiles dealt with it, and the tile, phase and leftover checks read
 * that record, so it has to run before them. The first failure is kept as text, and Step then
 * returns false.
 */
#include "App/Drivers/Monkey.h"

#include "App/Drivers/TouchPoint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/SpecialTiles/ArrowCatch.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/SpecialTiles/TileBomb.h"
#include "Src/Scripts/TimedEffect.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

namespace Velmora::App {

namespace {

const char* Name(States s) {
    switch (s) {
    case States::None:
        return "None";
    case States::Home:
        return "Home";
    case States::Playing:
        return "Playing";
    case States::Lose:
        return "Lose";
    case States::Win:
        return "Win";
    }
    return "?";
}

// Playing is entered only from Home, and Win and Lose lead only back to Home. No state leads to
// itself in the table, so a repeated report such as Home to Home counts as a failure.
bool Allowed(States from, States to) {
    static const std::set<std::pair<States, States>> transitions{
        {States::None, States::Home},   {States::Home, States::Playing}, {States::Playing, States::Home},
        {States::Playing, States::Win}, {States::Playing, States::Lose}, {States::Win, States::Home},
        {States::Lose, States::Home}};
    return transitions.count({from, to}) > 0;
}

// The place node holds (directly) node, or none.
Engine::Node* PlaceOf(const Engine::Node* node) {
    if (!VLBehaviour::PLAYER || !node) return nullptr;
    for (const auto& place : VLBehaviour::PLAYER->places)
        if (place && node->Parent() == place.Get()) return place.Get();
    return nullptr;
}

bool Listed(const std::vector<Engine::Ref<Mahjong>>& list, const Mahjong* m) {
    return std::any_of(list.begin(), list.end(), [m](const Engine::Ref<Mahjong>& e) { return e.Get() == m; });
}

// The buttons a finger could aim at now: on an active node, on an active canvas.
std::vector<Engine::Button*> ActiveButtons(Engine::World& world) {
    std::vector<Engine::Button*> out;
    for (Engine::Node* root : world.RootNodes())
        for (Engine::Button* b : root->GetComponentsInChildren<Engine::Button>())
            if (b->IsActiveAndEnabled() && b->GetNode()->GetComponent<Engine::RectTransform>())
                out.push_back(b);
    for (Engine::Node* root : world.PersistentRootNodes())
        for (Engine::Button* b : root->GetComponentsInChildren<Engine::Button>())
            if (b->IsActiveAndEnabled() && b->GetNode()->GetComponent<Engine::RectTransform>())
                out.push_back(b);
    return out;
}

// Where a button's centre lies on the screen (through its canvas's camera for a world canvas).
bool ScreenCentre(const Engine::Button& button, glm::vec2& out) {
    auto* rect = button.GetNode()->GetComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return false;
    const auto c = rect->WorldCorners();
    const glm::vec3 centre = (c[0] + c[2]) * 0.5f;
    // The corners on an overlay canvas are used as screen points as they are; for the other modes
    // the canvas's camera projects the centre.
    if (canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay) {
        out = glm::vec2(centre);
        return true;
    }
    Engine::Camera* camera = canvas->WorldCamera();
    if (!camera) return false;
    out = glm::vec2(camera->WorldToScreenPoint(centre));
    return true;
}

} // namespace

bool Monkey::UnderWindow(const Mahjong& tile) const {
    // A window open over the level (the collection, the settings, a bonus choice) takes the
    // touches meant for the board until it is closed: the level waits for the player then.
    Engine::Camera* camera = VLBehaviour::CAM ? VLBehaviour::CAM->vlCamera.Get() : nullptr;
    if (!camera) return false;
    // The tile's own position is projected and the button found there is examined. Only a button
    // on an overlay canvas counts as a window; one on a world canvas does not, so the tile is then
    // judged by TouchPoint alone.
    const glm::vec2 point(camera->WorldToScreenPoint(tile.GetNode()->Position()));
    Engine::Button* over = Engine::TouchInput::Of(world_).ButtonAt(point);
    auto* rect = over ? over->GetNode()->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    return canvas && canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay;
}

Monkey::Monkey(Engine::World& world, int levels, unsigned seed)
    : world_(world), levels_(levels), seed_(seed), random_(seed),
      changes_(std::make_shared<std::vector<std::pair<States, States>>>()) {}

// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing a number, so such a call does
// not shift the random sequence that a seed produces.
int Monkey::Uniform(int n) {
    return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n));
}

// Dividing by the largest draw plus one keeps the result below 1, so a product with the screen
// width stays within the screen apart from rounding to float.
double Monkey::Uniform01() {
    return static_cast<double>(random_()) / (static_cast<double>(std::mt19937::max()) + 1.0);
}

// Only the first failure is kept, because later ones may merely follow from it. The seed and the
// frame are added so that the run can be found again.
void Monkey::Fail(const std::string& what) {
    if (!failure_.empty()) return;
    failure_ = "monkey: " + what + " (seed " + std::to_string(seed_) + ", frame " +
               std::to_string(world_.FrameCount()) + ")";
}

// Returns false when the run is over, by a failure or by enough levels, and true while it should
// go on. The checks come before the action, so they judge what the game made of earlier touches. A
// failure found here also prevents another touch.
bool Monkey::Step() {
    Game* game = VLBehaviour::GAME.Get();
    if (!game) {
        Fail("the scene has no game");
        return false;
    }
    if (!listening_) {
        listening_ = true;
        last_ = game->state();
        // The listener holds its own share of the list, not the Monkey itself, so a state change
        // reported after the Monkey is gone still writes to a live list.
        auto changes = changes_;
        // The first half of the pair is only a filler: CheckTransitions takes the state left from
        // last_ and reads just the second half.
        game->onStateChange.AddListener([changes](States to) { changes->push_back({States::None, to}); });
    }
    CheckTransitions();
    CheckBoard();
    CheckTiles();
    CheckPlaces();
    CheckTilePhaseEnds();
    CheckNothingOfOldBoards();
    if (game->state() == States::Playing && world_.GameTime() - levelStart_ > LevelBound)
        Fail("a level has been played for " + std::to_string(static_cast<int>(LevelBound)) +
             " s without ending");
    if (Failed()) return false;
    if (played_ >= levels_) return false;
    if (world_.FrameCount() >= nextAction_) {
        Act();
        // Between 2 and 20 frames, so several touches may fall within one placement.
        nextAction_ = world_.FrameCount() + 2 + Uniform(19);
    }
    return true;
}

void Monkey::Act() {
    auto& input = Engine::TouchInput::Of(world_);
    // One draw picks the action by rising limits: 0.3% change the pace, 0.2% leave the level,
    // 39.5% touch a free tile, 10% a tile of any sort, 25% a random point and 25% a button. A roll
    // of 0.45, for example, passes the 0.40 limit and touches a tile that may be locked.
    const double roll = Uniform01();
    if (roll < 0.003) {
        // A new pace: slower, normal or faster (the game's own clock, not the frames).
        const float scales[] = {0.5f, 1.0f, 1.0f, 2.0f, 3.0f};
        // Normal speed stands twice in the list, so it comes up in 2 of 5 changes.
        world_.SetTimeScale(scales[Uniform(5)]);
    } else if (roll < 0.005) {
        // Leaving at any moment, whatever is in the air.
        const bool reload = Uniform(2) == 1;
        if (VLBehaviour::GAME->state() == States::Playing) input.PressButton(reload ? "bReload" : "bBack");
    } else if (roll < 0.40) {
        TouchRandomTile(true);
    } else if (roll < 0.50) {
        TouchRandomTile(false);
    } else if (roll < 0.75) {
        input.Touch({static_cast<float>(Uniform01() * Engine::Screen::Width()),
                     static_cast<float>(Uniform01() * Engine::Screen::Height())});
    } else {
        TouchRandomButton();
    }
    ++touches_;
}

void Monkey::TouchRandomTile(bool freeOnly) {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!map) return;
    std::vector<Mahjong*> tiles = map->GetNode()->GetComponentsInChildren<Mahjong>();
    if (freeOnly) std::erase_if(tiles, [](Mahjong* m) { return m->isLock || m->dead; });
    if (tiles.empty()) return;
    Mahjong* tile = tiles[Uniform(static_cast<int>(tiles.size()))];
    auto& input = Engine::TouchInput::Of(world_);
    if (auto point = TouchPoint(world_, *tile)) {
        input.Touch(*point);
    } else if (VLBehaviour::CAM && VLBehaviour::CAM->vlCamera) {
        // Hidden or covered: the touch lands on whatever lies over it.
        input.Touch(glm::vec2(VLBehaviour::CAM->vlCamera->WorldToScreenPoint(tile->GetNode()->Position())));
    }
}

void Monkey::TouchRandomButton() {
    std::vector<Engine::Button*> buttons = ActiveButtons(world_);
    // Leaving or skipping the level ends it: rarer, so that levels get played to their end.
    std::vector<Engine::Button*> weighted;
    // A leaving button enters the draw in about 1 of 20 calls, decided anew for each one. If such
    // buttons are the only active ones, the list is mostly empty and the call touches nothing.
    for (Engine::Button* b : buttons) {
        const std::string& name = b->GetNode()->Name();
        const bool leaves = name == "bBack" || name == "bReload" || name == "bSkip";
        if (!leaves || Uniform(20) == 0) weighted.push_back(b);
    }
    if (weighted.empty()) return;
    glm::vec2 point;
    if (ScreenCentre(*weighted[Uniform(static_cast<int>(weighted.size()))], point))
        Engine::TouchInput::Of(world_).Touch(point);
}

// Works through the recorded changes in order, since several may have happened since the last
// Step. A level counts as played when Playing is left, whichever way: Playing, Win, Home adds one
// to played_ and one to won_, and the step from Win to Home adds nothing.
void Monkey::CheckTransitions() {
    for (const auto& change : *changes_) {
        const States to = change.second;
        if (!Allowed(last_, to))
            Fail(std::string("the game moved from ") + Name(last_) + " to " + Name(to) +
                 ", which is no transition of its state machine");
        if (last_ == States::Playing) {
            ++played_;
            won_ += to == States::Win;
            lost_ += to == States::Lose;
            left_ += to == States::Home;
        }
        if (to == States::Playing) levelStart_ = world_.GameTime();
        // Moves on even after a change that failed, so each later change is judged against the
        // state really reached.
        last_ = to;
    }
    changes_->clear();
}

void Monkey::CheckBoard() {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    // Nothing is rebuilt while the board stays the same. The first call always passes, because
    // boardSeen_ is still false, and then there is no earlier board to compare with.
    if (boardSeen_ && map == board_.Get()) return;
    if (boardSeen_ && board_) Fail("the board that was replaced still exists after its frame");
    // Every tile of the old board must be gone with it.
    for (const auto& t : dealt_)
        if (t.tile) Fail("tile " + t.name + " of a board that was replaced is still in the scene");
    boardSeen_ = true;
    board_ = map;
    dealt_.clear();
    stalled_ = false;
    endFoundAt_ = -1;
    // CheckNothingOfOldBoards scans on each frame up to this one: a board first seen on frame 100
    // is followed through frame 103.
    oldBoardCheckUntil_ = world_.FrameCount() + 3;
    if (!map) return;
    for (Mahjong* m : map->GetNode()->GetComponentsInChildren<Mahjong>(true))
        dealt_.push_back({m, m->GetNode()->Name(), static_cast<bool>(m->tile), TileWhere::Board});
}

// Follows each dealt tile from call to call. The where field still holds what the previous call
// found, and that is the evidence when a tile has vanished: one last seen on a place or on an
// arrow may go, while an ordinary one last seen on the board needs a bomb there or the end of the
// tile phase. Gone is final, so a tile is reported as lost at most once.
void Monkey::CheckTiles() {
    Map* map = board_.Get();
    if (!map) return;
    const bool phaseOver = VLBehaviour::PLAYER && VLBehaviour::PLAYER->TilePhaseEnded();
    bool bombOnBoard = false;
    for (size_t i = 0; i < map->GetNode()->ChildCount(); ++i)
        bombOnBoard |= map->GetNode()->Child(i)->GetComponent<TileBomb>() != nullptr;
    for (auto& t : dealt_) {
        if (t.where == TileWhere::Gone) continue;
        Mahjong* m = t.tile.Get();
        if (!m) {
            // Each way out of the game for a tile is one rule's.
            const bool byRule = t.where == TileWhere::Place     // merged, or cleared from its place
                                || t.where == TileWhere::Caught // carried away by an arrow
                                || t.special                    // touched, or caught
                                || bombOnBoard || phaseOver;    // blown up, or cleared at the end
            if (!byRule) Fail("tile " + t.name + " left the board without any rule taking it");
            t.where = TileWhere::Gone;
            continue;
        }
        Engine::Node* node = m->GetNode();
        const bool inOrdinary = Listed(map->mahjongs, m), inSpecial = Listed(map->mahjongSpecials, m);
        // The order of the tests decides. A tile standing directly on a place counts as placed
        // whatever its flags say, a dead one must then be on an arrow, and only what is left may
        // lie on the board.
        if (PlaceOf(node)) {
            if (inOrdinary) Fail("tile " + t.name + " stands on a place but is still listed on the board");
            t.where = TileWhere::Place;
        } else if (m->dead) {
            if (!node->GetComponentInParent<ArrowCatch>())
                Fail("tile " + t.name + " was caught but no arrow carries it");
            if (inOrdinary) Fail("caught tile " + t.name + " is still listed on the board");
            t.where = TileWhere::Caught;
        } else if (node->IsChildOf(map->GetNode())) {
            // Special and ordinary tiles are kept in separate lists, and the special flag recorded
            // at the deal tells which one has to contain the tile.
            if (t.special ? !inSpecial : !inOrdinary)
                Fail("tile " + t.name + " lies on the board but is missing from its list");
            if (m->isSelected) Fail("tile " + t.name + " is marked as sent to a place but lies on the board");
            t.where = TileWhere::Board;
        } else {
            Fail("tile " + t.name + " is neither on the board, on a place nor on an arrow");
        }
    }
}

void Monkey::CheckPlaces() {
    Player* player = VLBehaviour::PLAYER.Get();
    if (!player) return;
    for (size_t i = 0; i < player->places.size(); ++i) {
        Engine::Node* place = player->places[i].Get();
        if (!place) continue;
        const PlaceContent c = ReadPlace(*place, static_cast<int>(i),
                                         [player](const Engine::Node* n) { return player->InMotion(n); });
        // A dinosaur jumping onto its partner holds that place with it for the jump.
        const int dinosaurs = c.dinosaurs - c.fusing;
        // Without a dinosaur a place may hold up to three tiles of one kind; with one it may hold
        // no tiles. Two dinosaurs of which one is fusing count as 2 - 1 = 1 and are valid, but a
        // second one that is not fusing fails.
        const bool valid = dinosaurs == 0 ? c.tiles <= 3 && !c.mixed : dinosaurs == 1 && c.tiles == 0;
        if (!valid)
            Fail("place " + std::to_string(i) + " holds " + std::to_string(c.tiles) + " tiles" +
                 (c.mixed ? " of several kinds" : "") + " and " + std::to_string(dinosaurs) + " dinosaurs");
    }
}

// Tells whether the player could still make a move. Special tiles need no place of their own kind,
// while ordinary ones need an empty place or one that waits for their kind. A tile under an open
// window counts as in reach, because closing the window would free it; otherwise an open menu
// would look like a stall.
bool Monkey::PlaceableTileInReach() {
    Map* map = board_.Get();
    Player* player = VLBehaviour::PLAYER.Get();
    if (!map || !player) return false;
    bool emptyPlace = false;
    std::vector<Kind> waiting;
    for (const auto& c : ReadPlaces(player->places)) {
        emptyPlace |= c.Empty();
        if (c.Waiting()) waiting.push_back(c.kind);
    }
    for (auto* list : {&map->mahjongs, &map->mahjongSpecials})
        for (const auto& ref : *list) {
            Mahjong* m = ref.Get();
            if (!m || m->isLock || m->dead || m->isSelected) continue;
            const bool placeable = m->tile || emptyPlace ||
                                   std::find(waiting.begin(), waiting.end(), m->Picture()) != waiting.end();
            if (placeable && (TouchPoint(world_, *m) || UnderWindow(*m))) return true;
        }
    return false;
}

// Guards the end of the tile phase from both sides: it may not end twice on a board, it must be
// followed by the clearing once found, and it may not fail to come when no move is left. Times are
// on the game clock, so they stretch and shrink with the pace set in Act.
void Monkey::CheckTilePhaseEnds() {
    Map* map = board_.Get();
    Player* player = VLBehaviour::PLAYER.Get();
    if (!map || !player) return;
    if (map->TilePhaseEndings() > 1)
        Fail("the tile phase of a board ended " + std::to_string(map->TilePhaseEndings()) + " times");
    const bool playing = VLBehaviour::GAME->state() == States::Playing;
    const double now = world_.GameTime();
    if (!playing) {
        stalled_ = false;
        return;
    }
    if (player->TilePhaseEnded()) {
        stalled_ = false;
        // A negative value means that the end has not been seen on this board yet. CheckBoard
        // restores it for each new board, so only the first sighting sets the time.
        if (endFoundAt_ < 0) endFoundAt_ = now;
        // The clearing may take the player's own delay and half a second more before its absence
        // is a failure.
        if (map->TilePhaseEndings() == 0 && now - endFoundAt_ > Player::EndDelay + 0.5)
            Fail("the end of the tile phase was found but the board never cleared");
        return;
    }
    // Looking for a tile in reach costs a few routing queries: a few times a second is enough.
    if (now < nextReachCheck_) return;
    nextReachCheck_ = now + 0.25;
    if (PlaceableTileInReach()) {
        stalled_ = false;
        return;
    }
    // Only an unbroken stall counts. A tile in reach, an ended phase or a state other than Playing
    // clears the flag, and the next look that finds no move starts the time again from there.
    if (!stalled_) {
        stalled_ = true;
        stalledSince_ = now;
    } else if (now - stalledSince_ > StallBound) {
        Fail("no free tile that a touch could place for " + std::to_string(static_cast<int>(StallBound)) +
             " s, and the tile phase has not ended (" + Describe() + ")");
    }
}

// Searches the scene for tiles, monsters and effects that belong neither to the current board nor
// to the player. Besides the frames after a new board, one frame in 120 is scanned, so that
// something left behind later is noticed too.
void Monkey::CheckNothingOfOldBoards() {
    // Looked for over the frames that follow each new board (a full scan of the scene).
    if (world_.FrameCount() > oldBoardCheckUntil_ && world_.FrameCount() % 120 != 0) return;
    Map* map = board_.Get();
    Engine::Node* playerNode = VLBehaviour::PLAYER ? VLBehaviour::PLAYER->GetNode() : nullptr;
    // What lies below a node of a board belongs to the same owner.
    std::function<void(Engine::Node&)> visit = [&](Engine::Node& n) {
        const bool ofABoard = n.GetComponent<Mahjong>() || n.GetComponent<Monster>() ||
                              n.GetComponent<SpecialTiles>() || n.GetComponent<ArrowCatch>() ||
                              n.GetComponent<TimedEffect>();
        if (ofABoard) {
            if (!(map && n.IsChildOf(map->GetNode())) && !(playerNode && n.IsChildOf(playerNode)))
                Fail("node " + n.Name() + " of no current board or place is in the scene");
            // The search stops at the first such node, whose children share its owner. Other nodes
            // are searched down to their leaves.
            return;
        }
        for (size_t i = 0; i < n.ChildCount(); ++i)
            visit(*n.Child(i));
    };
    for (Engine::Node* root : world_.RootNodes())
        visit(*root);
}

// What the places and the board hold, for a failure's message.
std::string Monkey::Describe() const {
    std::string text = "places:";
    if (Player* player = VLBehaviour::PLAYER.Get()) {
        for (const auto& c : ReadPlaces(player->places)) {
            text += ' ';
            // A place with two tiles and no dinosaur reads "2t0d", an empty one "0t0d".
            text += std::to_string(c.tiles) + "t" + std::to_string(c.dinosaurs) + "d";
        }
        text += player->PlacesSettled() ? ", settled" : ", moving";
        text += ", selection mode " + std::to_string(player->specialSelection);
    }
    int free = 0, locked = 0, hidden = 0;
    if (Map* map = board_.Get())
        for (auto* list : {&map->mahjongs, &map->mahjongSpecials})
            for (const auto& m : *list) {
                if (!m || m->dead) continue;
                if (m->isLock) {
                    ++locked;
                    continue;
                }
                // Tiles out of reach are counted among the free ones as well: "5 free (2 out of
                // reach)" leaves three that a touch can reach.
                ++free;
                if (!TouchPoint(world_, *m)) ++hidden;
            }
    return text + "; board: " + std::to_string(free) + " free (" + std::to_string(hidden) +
           " out of reach), " + std::to_string(locked) + " locked";
}

// The closing words about the invariants appear only when no failure was recorded. snprintf cuts
// the text to the buffer's size, so a long line is shortened instead of running over.
std::string Monkey::Summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "monkey: seed %u, %d levels (%d won, %d lost, %d left), %d touches, %lld frames%s", seed_,
                  played_, won_, lost_, left_, touches_, world_.FrameCount(),
                  failure_.empty() ? ", every invariant held" : "");
    return line;
}

} // namespace Velmora::App
