#include "Engine/Tween/NodeTweens.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// Exact at both ends (p = 0 gives a, p = 1 gives b), unlike a + (b - a) * p.
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float p) {
    return a * (1.0f - p) + b * p;
}
} // namespace

PositionTween::PositionTween(Node& node, const glm::vec3& target, float duration, Space space)
    : TweenState(&node, duration), node_(node), target_(target), space_(space) {}

void PositionTween::Begin() {
    start_ = space_ == Space::World ? node_.Position() : node_.LocalPosition();
}

void PositionTween::Apply(float p) {
    if (space_ == Space::World)
        node_.SetPosition(Mix(start_, target_, p));
    else
        node_.SetLocalPosition(Mix(start_, target_, p));
}

ScaleTween::ScaleTween(Node& node, const glm::vec3& target, float duration)
    : TweenState(&node, duration), node_(node), target_(target) {}

void ScaleTween::Begin() {
    start_ = node_.LocalScale();
}

void ScaleTween::Apply(float p) {
    node_.SetLocalScale(Mix(start_, target_, p));
}

JumpTween::JumpTween(Node& node, const glm::vec3& target, float power, int numJumps, float duration)
    : TweenState(&node, duration), node_(node), target_(target), power_(power),
      jumps_(std::max(1, numJumps)) {}

void JumpTween::Begin() {
    start_ = node_.Position();
}

void JumpTween::Apply(float p) {
    // Hops follow the eased progress, clamped so an overshooting curve does not start a new hop.
    float along = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(jumps_);
    float u = along - std::floor(along);
    float height = power_ * 4.0f * u * (1.0f - u);
    node_.SetPosition(Mix(start_, target_, p) + glm::vec3(0.0f, height, 0.0f));
}

} // namespace Engine
