#pragma once
#include <functional>
#include <vector>

namespace Engine {
class Button;
class World;
} // namespace Engine

namespace Velmora {
class Mahjong;
}

namespace Velmora::App {

// The automatic player's use of the bonuses, through the same touches a finger makes (the bar's
// buttons, the destroy controls, the tiles of a choice). It uses them as a sensible player would:
// the legendary when a strong enemy team is ahead, a destroy when at most one place is left and
// no tile it can reach feeds a waiting place, a switch or an evolve to feed a waiting place that
// the tiles within reach cannot complete.
class AutoplayBonuses {
public:
    // topUp: each bonus starts every level with at least one use (the balance report's budget, as
    // for a player who watches a rewarded advertisement now and then).
    AutoplayBonuses(Engine::World& world, bool topUp) : world_(world), topUp_(topUp) {}

    void StartLevel();
    // One touch towards a bonus worth using now; false when none is, and the caller plays a tile.
    bool Act();
    // Bonuses used since the level started.
    int Used() const { return used_; }

private:
    using Step = std::function<bool()>;
    bool Plan();
    bool PlanLegendary();
    bool PlanDestroy();
    bool PlanChange();
    // Opens the bonus bar when a placement has closed it.
    void QueueOpenBar();
    // Queues the touches that use a bonus of the bar: the bar first when it is closed.
    void QueueBarUse(Engine::Button* use);
    bool TouchButton(Engine::Button* button);
    bool TouchTile(Mahjong* tile);

    Engine::World& world_;
    bool topUp_;
    bool legendaryTried_ = false;
    int used_ = 0;
    std::vector<Step> steps_;
};

} // namespace Velmora::App
