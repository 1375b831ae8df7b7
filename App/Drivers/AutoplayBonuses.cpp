/*
 * Spends bonuses for an automatic player by turning one decision into a queue of small steps.
 * StartLevel resets the queue and may stock the bonuses; after that Act runs one step per call and
 * asks Plan to fill the queue when it is empty. Plan tries the destroy, legendary and change
 * planners in that order, and the first one that queues steps wins. A step may run several calls
 * after it was planned, so it looks its target up again or holds a Ref to it.
 */
#include "App/Drivers/AutoplayBonuses.h"

#include "App/Drivers/TouchPoint.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Src/Scripts/Bonuses/BonusBarButton.h"
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"
#include "Src/Scripts/Bonuses/EvolveTile.h"
#include "Src/Scripts/Bonuses/Legendary.h"
#include "Src/Scripts/Bonuses/Switch.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Places.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include <algorithm>
#include <memory>

namespace Velmora::App {

namespace {

// Enemy teams with more hit points than this are strong enough to call for the legendary.
constexpr int StrongEnemyHp = 300;

std::vector<PlaceContent> Places() {
    Player* player = VLBehaviour::PLAYER.Get();
    return player ? ReadPlaces(player->places) : std::vector<PlaceContent>{};
}

Engine::Camera* Camera() {
    return VLBehaviour::CAM ? VLBehaviour::CAM->vlCamera.Get() : nullptr;
}

// A screen point where a touch reaches the tile (the shared finder of the automatic players).
bool TouchPoint(Engine::World& world, const Mahjong& tile, glm::vec2& point) {
    if (tile.isLock) return false;
    auto found = App::TouchPoint(world, tile);
    if (found) point = *found;
    return found.has_value();
}

// Ordinary tiles that a touch can reach now.
std::vector<Mahjong*> FreeTiles(Engine::World& world) {
    std::vector<Mahjong*> out;
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!map) return out;
    glm::vec2 point;
    // The monster test matters to PlanChange, which reads m->monster->evolution without testing
    // the monster again. TouchPoint stands last so that it runs only for tiles that passed the
    // plain tests; the point itself is discarded here.
    for (const auto& m : map->mahjongs)
        if (m && !m->isLock && !m->isSelected && !m->dead && m->monster && TouchPoint(world, *m, point))
            out.push_back(m.Get());
    return out;
}

int FreeOf(const std::vector<Mahjong*>& free, const Kind& kind) {
    int n = 0;
    for (Mahjong* m : free)
        n += m->Picture() == kind;
    return n;
}

// Both planners act only for a waiting place, so without one they skip the free-tile search.
bool AnyWaiting(const std::vector<PlaceContent>& places) {
    return std::any_of(places.begin(), places.end(), [](const PlaceContent& v) { return v.Waiting(); });
}

bool OnAWaitingPlace(const std::vector<PlaceContent>& places, const Kind& kind) {
    for (const auto& v : places)
        if (v.Waiting() && v.kind == kind) return true;
    return false;
}

template <class B> B* OnBar() {
    MenuGame* screen = VLBehaviour::GAME ? VLBehaviour::GAME->menuGame.Get() : nullptr;
    return screen && screen->bannerBonuses ? screen->bannerBonuses->GetComponentInChildren<B>(true) : nullptr;
}

} // namespace

void AutoplayBonuses::StartLevel() {
    used_ = 0;
    legendaryTried_ = false;
    steps_.clear();
    if (!topUp_) return;
    for (Bonus* bonus : {static_cast<Bonus*>(OnBar<EvolveTile>()), static_cast<Bonus*>(OnBar<Switch>()),
                         static_cast<Bonus*>(OnBar<Legendary>())})
        if (bonus && bonus->Count() < 1) bonus->AddBonuses(1 - bonus->Count());
    Player* player = VLBehaviour::PLAYER.Get();
    // The destroy bonus hangs on the player's places, not on the bar. Only the first entry is
    // stocked, the same one whose count PlanDestroy reads.
    if (player && !player->destroyPlaces.empty() && player->destroyPlaces[0]) {
        DestroyCreatedDino* destroy = player->destroyPlaces[0].Get();
        if (destroy->Count() < 1) destroy->AddBonuses(1 - destroy->Count());
    }
}

// Returns true when a queued step ran, even if it found nothing to touch or had no need to. While
// a choice is open and the queue is empty, true means that a tile was touched. A bonus that needs
// the bar opened, its button and one tile takes three calls.
bool AutoplayBonuses::Act() {
    Player* player = VLBehaviour::PLAYER.Get();
    if (steps_.empty() && player && player->bonusActivated) {
        // A choice whose planned tile could not be touched: any tile the bonus takes ends it.
        for (Mahjong* m : FreeTiles(world_))
            if (player->bonusActivated->Accepts(*m) && TouchTile(m)) return true;
        return false;
    }
    if (steps_.empty() && !Plan()) return false;
    Step step = std::move(steps_.front());
    steps_.erase(steps_.begin());
    // A step that finds nothing to touch drops the rest of its bonus.
    if (!step()) steps_.clear();
    return true;
}

bool AutoplayBonuses::Plan() {
    Player* player = VLBehaviour::PLAYER.Get();
    if (!player || player->bonusActivated || player->TilePhaseEnded()) return false;
    if (!VLBehaviour::DATAMANAGER || VLBehaviour::DATAMANAGER->GetLevel() <= 3) return false;
    // The order matters: PlanLegendary uses up its single look per level only when PlanDestroy has
    // queued nothing.
    return PlanDestroy() || PlanLegendary() || PlanChange();
}

bool AutoplayBonuses::PlanLegendary() {
    if (legendaryTried_) return false;
    // Set before the tests, so the level gets one look whatever comes of it: enemies found too
    // weak now are not measured again until StartLevel clears the flag.
    legendaryTried_ = true;
    Legendary* legendary = OnBar<Legendary>();
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!legendary || legendary->Count() <= 0 || !map || Legendary::Candidates().empty()) return false;
    int enemyHp = 0;
    for (const auto& enemy : map->enemies)
        if (enemy) enemyHp += enemy->hp;
    // The sum has to exceed the limit: three enemies of 100 make 300 and queue nothing, while 301
    // is enough.
    if (enemyHp <= StrongEnemyHp) return false;
    QueueBarUse(legendary->bUse.Get());
    return true;
}

// Clears a place only when no waiting place can get a tile from the reachable board and at most
// one place is empty. The player is not tested for null because Plan has done so.
bool AutoplayBonuses::PlanDestroy() {
    Player* player = VLBehaviour::PLAYER.Get();
    if (player->destroyPlaces.empty() || !player->destroyPlaces[0] || player->destroyPlaces[0]->Count() <= 0)
        return false;
    const auto places = Places();
    if (!AnyWaiting(places)) return false;
    const auto free = FreeTiles(world_);
    int empty = 0;
    // The waiting place with the fewest tiles.
    const PlaceContent* lone = nullptr;
    for (const auto& v : places) {
        if (v.Empty()) ++empty;
        if (!v.Waiting()) continue;
        // A waiting place the board can still feed is not in the way.
        if (FreeOf(free, v.kind) > 0) return false;
        if (!lone || v.tiles < lone->tiles) lone = &v;
    }
    if (empty > 1 || !lone) return false;
    // lone points into the local places, which are gone when the step runs, so the step takes the
    // index and looks the control up again.
    const int index = lone->index;
    // The destroy controls show with the bonus bar.
    QueueOpenBar();
    steps_.push_back([this, index] {
        Player* p = VLBehaviour::PLAYER.Get();
        if (!p || static_cast<size_t>(index) >= p->destroyPlaces.size() || !p->destroyPlaces[index])
            return false;
        if (!TouchButton(p->destroyPlaces[index]->bUse.Get())) return false;
        ++used_;
        return true;
    });
    return true;
}

bool AutoplayBonuses::PlanChange() {
    const auto places = Places();
    if (!AnyWaiting(places)) return false;
    const auto free = FreeTiles(world_);
    for (const auto& v : places) {
        // A place is left alone when the board can complete its three: with 2 tiles on it one free
        // tile of its kind is enough, with 1 tile it takes two.
        if (!v.Waiting() || FreeOf(free, v.kind) >= 3 - v.tiles) continue;
        // Evolve: a kind on the board whose next stage is the one this place waits for.
        if (EvolveTile* evolve = OnBar<EvolveTile>(); evolve && evolve->Count() > 0)
            for (Mahjong* m : free)
                if (m->monster->evolution && m->monster->evolution->monsterIcon == v.kind &&
                    !OnAWaitingPlace(places, m->Picture())) {
                    // Tiles whose present kind a place waits for were passed over, since evolving
                    // one would take away what that place needs.
                    QueueBarUse(evolve->bUse.Get());
                    // A Ref, not the raw pointer: the tile may be gone when its step runs, and the
                    // step then returns false and ends the plan.
                    Engine::Ref<Mahjong> tile(m);
                    steps_.push_back([this, tile] { return tile && TouchTile(tile.Get()); });
                    return true;
                }
        // Switch: a kind waiting nowhere becomes the waiting one (the second tile shows it).
        Switch* change = OnBar<Switch>();
        if (!change || change->Count() <= 0) continue;
        Mahjong *from = nullptr, *to = nullptr;
        for (Mahjong* m : free) {
            if (m->Picture() == v.kind && !to) to = m;
            if (m->Picture() != v.kind && !OnAWaitingPlace(places, m->Picture()) && !from) from = m;
        }
        if (!from || !to) continue;
        QueueBarUse(change->bUse.Get());
        Engine::Ref<Mahjong> s1(from), s2(to);
        steps_.push_back([this, s1] { return s1 && TouchTile(s1.Get()); });
        steps_.push_back([this, s2] { return s2 && TouchTile(s2.Get()); });
        return true;
    }
    return false;
}

// A bar that is already open, or missing, counts as success without a touch. The button step
// queued behind it then finds out whether its target can be reached.
void AutoplayBonuses::QueueOpenBar() {
    steps_.push_back([this] {
        MenuGame* screen = VLBehaviour::GAME ? VLBehaviour::GAME->menuGame.Get() : nullptr;
        if (!screen || !screen->bannerBonuses || screen->bannerBonuses->ActiveInHierarchy()) return true;
        auto* opener = screen->GetNode()->GetComponentInChildren<BonusBarButton>();
        return opener && TouchButton(opener->bOpen.Get());
    });
}

void AutoplayBonuses::QueueBarUse(Engine::Button* use) {
    Engine::Ref<Engine::Button> button(use);
    QueueOpenBar();
    steps_.push_back([this, button] {
        if (!button || !TouchButton(button.Get())) return false;
        ++used_;
        return true;
    });
}

// Touches the button's centre as a finger would, but only if that point routes to this very
// button. A button covered by another one returns false and nothing is touched.
bool AutoplayBonuses::TouchButton(Engine::Button* button) {
    if (!button || !button->interactable || !button->GetNode()->ActiveInHierarchy()) return false;
    auto* rt = button->GetNode()->GetComponent<Engine::RectTransform>();
    auto* canvas = button->GetNode()->GetComponentInParent<Engine::Canvas>();
    if (!rt || !canvas) return false;
    auto c = rt->WorldCorners();
    glm::vec3 centre = (c[0] + c[2]) * 0.5f;
    // The corners of a world canvas lie in the scene, so the centre has to go through the game
    // camera. In the other modes it is used as a screen point directly.
    if (canvas->renderMode == Engine::RenderMode::WorldSpace) {
        Engine::Camera* camera = Camera();
        if (!camera) return false;
        centre = camera->WorldToScreenPoint(centre);
    }
    const glm::vec2 point(centre.x, centre.y);
    auto& input = Engine::TouchInput::Of(world_);
    if (input.ButtonAt(point) != button) return false;
    input.Touch(point);
    return true;
}

bool AutoplayBonuses::TouchTile(Mahjong* tile) {
    glm::vec2 point;
    if (!tile || !TouchPoint(world_, *tile, point)) return false;
    Engine::TouchInput::Of(world_).Touch(point);
    return true;
}

} // namespace Velmora::App
