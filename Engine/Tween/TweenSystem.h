#pragma once
#include "Engine/System.h"
#include "Engine/Tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine {

class Object;
class TweenState;
class World;

// Runs a world's tweens once per frame in Phase::Tweens. Reach it through Tweens, which adds
// it to the current world on first use.
class TweenSystem final : public System {
public:
    void Run(World& world) override;

    // Takes a new tween; it first moves in the frame after `frame`, its first frame of life.
    Tween Add(std::shared_ptr<TweenState> state, long long frame);
    // Ends the live tweens owned by target; returns how many.
    int Kill(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    // Live tweens, waiting or running.
    int Count() const;
    // Seconds until a tween next writes a value: 0 while one runs, the shortest delay left
    // otherwise (game and real clocks apart), infinity without live tweens.
    struct Due {
        double game, real;
    };
    Due NextChange() const;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

} // namespace Engine
