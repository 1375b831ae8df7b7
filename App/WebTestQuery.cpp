// What the browser tests read back from a running page: the game's state, the level, how many
// tiles are on the player's places, whether dinosaurs are fighting, and where the screens'
// buttons and free tiles can be touched (canvas pixels).
#include "App/Drivers/TouchPoint.h"

#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The centre of each active, touchable button of the given names on a screen canvas.
nlohmann::json ButtonPoints(Engine::World& world) {
    nlohmann::json out = nlohmann::json::object();
    std::vector<Engine::Node*> roots = world.RootNodes();
    for (Engine::Node* n : world.PersistentRootNodes())
        roots.push_back(n);
    for (Engine::Node* root : roots)
        root->VisitSubtree(false, [&](Engine::Node& node) {
            const std::string& name = node.Name();
            if (name != "bPlay" && name != "bNext" && name != "bRetry") return true;
            auto* button = node.GetComponent<Engine::Button>();
            auto* rect = node.GetComponent<Engine::RectTransform>();
            if (!button || !rect || !button->IsActiveAndEnabled() || !button->interactable) return true;
            const auto corners = rect->WorldCorners();
            out[name] = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
            return true;
        });
    return out;
}

// Both teams have a living unit in the fight: dinosaurs are at it, the field not yet decided.
bool Fighting(const Velmora::Map* map) {
    auto anyFighting = [](const std::vector<Engine::Ref<Velmora::Monster>>& team) {
        return std::any_of(team.begin(), team.end(),
                           [](const auto& unit) { return unit && unit->_isFighting && unit->hp > 0; });
    };
    return map && Velmora::VLBehaviour::PLAYER && anyFighting(Velmora::VLBehaviour::PLAYER->playerTeam) &&
           anyFighting(map->enemies);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_state() {
    using namespace Velmora;
    static std::string text;
    nlohmann::json out;
    Game* game = VLBehaviour::GAME.Get();
    Engine::World* world = Engine::World::Current();
    out["state"] = game ? static_cast<int>(game->state()) : 0;
    out["level"] = VLBehaviour::DATAMANAGER ? VLBehaviour::DATAMANAGER->GetLevel() : 0;
    out["screen"] = {Engine::Screen::Width(), Engine::Screen::Height()};
    // Tiles standing on the player's places (children of the place nodes).
    int placed = 0;
    if (VLBehaviour::PLAYER)
        for (auto& place : VLBehaviour::PLAYER->places)
            if (Engine::Node* node = place.Get())
                for (size_t i = 0; i < node->ChildCount(); ++i)
                    if (!node->Child(i)->PendingDestroy() && node->Child(i)->GetComponent<Mahjong>())
                        ++placed;
    nlohmann::json free = nlohmann::json::array();
    if (Map* map = game ? game->map.Get() : nullptr)
        for (auto* list : {&map->mahjongs, &map->mahjongSpecials})
            for (auto& ref : *list) {
                Mahjong* m = ref.Get();
                if (!m || m->dead || m->isSelected || m->isLock || !m->bSelect || !world || free.size() >= 8)
                    continue;
                if (auto point = App::TouchPoint(*world, *m)) free.push_back({point->x, point->y});
            }
    out["placed"] = placed;
    out["fighting"] = game && game->state() == States::Playing && Fighting(game->map.Get());
    if (world) out["buttons"] = ButtonPoints(*world);
    out["free"] = free;
    text = out.dump();
    return text.c_str();
}
