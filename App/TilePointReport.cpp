#include "App/TilePointReport.h"

#include "App/Drivers/TouchPoint.h"
#include "Engine/Node.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"

#include <cstdio>
#include <vector>

namespace Velmora::App {

void TilePointReport::Step(Engine::World& world, const glm::vec2& windowPerScreen) {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!map || VLBehaviour::GAME->state() != States::Playing || reported_.Get() == map->GetNode()) return;
    std::vector<glm::vec2> points;
    for (auto& ref : map->mahjongs) {
        const Mahjong* m = ref.Get();
        if (!m || m->isLock || m->dead || m->isSelected) continue;
        if (auto point = TouchPoint(world, *m)) points.push_back(*point * windowPerScreen);
    }
    if (points.empty()) return;
    reported_ = map->GetNode();
    for (const glm::vec2& p : points)
        std::printf("tile-point %d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
    std::fflush(stdout);
}

} // namespace Velmora::App
