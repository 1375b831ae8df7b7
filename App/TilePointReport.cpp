/*
 * Collects the touch points of the free tiles every few frames and prints the list when it differs
 * from the last one printed. A count of unchanged looks in a row stops the work, and a touch or a
 * new board node starts it again.
 */
#include "App/TilePointReport.h"

#include "App/Drivers/TouchPoint.h"
#include "Engine/Node.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"

#include <cstdio>

namespace Velmora::App {

namespace {
constexpr int FramesBetweenLooks = 15;
constexpr int SettledLooks = 4;
} // namespace

void TilePointReport::Step(Engine::World& world, const glm::vec2& windowPerScreen, bool touched) {
    Map* map = VLBehaviour::GAME ? VLBehaviour::GAME->map.Get() : nullptr;
    if (!map || VLBehaviour::GAME->state() != States::Playing) return;
    if (touched || board_.Get() != map->GetNode()) {
        board_ = map->GetNode();
        sameLooks_ = 0;
    }
    // The countdown moves only while looks are still wanted. Four unchanged looks, 15 frames
    // apart, end them.
    if (sameLooks_ >= SettledLooks || --framesToLook_ > 0) return;
    framesToLook_ = FramesBetweenLooks;
    std::vector<glm::vec2> points;
    for (auto& ref : map->mahjongs) {
        const Mahjong* m = ref.Get();
        if (!m || m->isLock || m->dead || m->isSelected) continue;
        if (auto point = TouchPoint(world, *m)) points.push_back(glm::floor(*point * windowPerScreen));
    }
    if (points == reported_) {
        ++sameLooks_;
        return;
    }
    sameLooks_ = 0;
    reported_ = points;
    std::printf("tile-points\n");
    for (const glm::vec2& p : points)
        std::printf("tile-point %d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
    // Flushing lets a reader on a pipe see the whole list at once.
    std::fflush(stdout);
}

} // namespace Velmora::App
