#pragma once
#include "Engine/Color.h"
#include "Engine/Tween/TweenState.h"

#include <functional>

namespace Engine {

// Tweens a colour reached through accessors (a material's, an image's, a picture renderer's),
// so it works for any component without knowing its type.
class ColorTween final : public TweenState {
public:
    ColorTween(Object* owner, std::function<Color()> get, std::function<void(const Color&)> set,
               const Color& target, float duration);

private:
    void Begin() override;
    void Apply(float p) override;

    std::function<Color()> get_;
    std::function<void(const Color&)> set_;
    Color start_, target_;
};

// Tweens a float through a setter, from a fixed value or from what a getter reads at the start.
class FloatTween final : public TweenState {
public:
    FloatTween(Object* owner, std::function<float()> get, std::function<void(float)> set, float target,
               float duration);
    FloatTween(Object* owner, float from, float to, std::function<void(float)> set, float duration);

private:
    void Begin() override;
    void Apply(float p) override;

    std::function<float()> get_; // empty: start from the fixed value
    std::function<void(float)> set_;
    float start_, target_;
};

} // namespace Engine
