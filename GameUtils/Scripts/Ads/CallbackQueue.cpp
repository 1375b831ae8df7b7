/*
 * Stamps each posted callback with the current frame and runs it from Deliver once the frame count
 * has moved past that stamp.
 */
#include "GameUtils/Scripts/Ads/CallbackQueue.h"

#include "Engine/Log.h"
#include "Engine/World.h"

#include <exception>

namespace Velmora::GameUtils {

namespace {
long long CurrentFrame() {
    Engine::World* world = Engine::World::Current();
    return world ? world->FrameCount() : 0;
}
} // namespace

void CallbackQueue::Post(std::string name, std::function<void()> callback) {
    if (!callback) return;
    pending_.push_back({CurrentFrame(), std::move(name), std::move(callback)});
    // Delivered next frame, which a window that sleeps while nothing moves must then run.
    if (Engine::World* world = Engine::World::Current()) world->WakeAtRealTime(world->RealTime());
}

void CallbackQueue::Deliver() {
    const long long now = CurrentFrame();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // A callback posted in frame 10 is held in frame 10 and due in 11; without a world there are
    // no frames to wait for, so everything is due.
    for (auto& p : pending_)
        (p.frame < now || !Engine::World::Current() ? due : later).push_back(std::move(p));
    // pending_ is settled before anything runs, so a callback may Post or Clear without disturbing
    // the loop; Clear does not stop callbacks already in due.
    pending_ = std::move(later);
    for (auto& p : due) {
        try {
            p.callback();
        } catch (const std::exception& e) {
            Engine::Log::Error("[GameUtils] the " + p.name + " callback threw: " + e.what());
        } catch (...) {
            Engine::Log::Error("[GameUtils] the " + p.name + " callback threw");
        }
    }
}

} // namespace Velmora::GameUtils
