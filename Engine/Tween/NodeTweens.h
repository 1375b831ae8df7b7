#pragma once
#include "Engine/Node.h"
#include "Engine/Tween/TweenState.h"

#include <glm/glm.hpp>

namespace Engine {

// Moves a node's position, in world space or relative to its parent.
class PositionTween final : public TweenState {
public:
    enum class Space { World, Local };
    PositionTween(Node& node, const glm::vec3& target, float duration, Space space);

private:
    void Begin() override;
    void Apply(float p) override;

    Node& node_; // used only while the owner (this node) is alive
    glm::vec3 start_{0.0f}, target_;
    Space space_;
};

// Scales a node's local scale.
class ScaleTween final : public TweenState {
public:
    ScaleTween(Node& node, const glm::vec3& target, float duration);

private:
    void Begin() override;
    void Apply(float p) override;

    Node& node_;
    glm::vec3 start_{1.0f}, target_;
};

// Carries a node's world position straight to a target while it hops numJumps times along the
// way; each hop rises power above that straight line at its middle and lands back on it.
class JumpTween final : public TweenState {
public:
    JumpTween(Node& node, const glm::vec3& target, float power, int numJumps, float duration);

private:
    void Begin() override;
    void Apply(float p) override;

    Node& node_;
    glm::vec3 start_{0.0f}, target_;
    float power_;
    int jumps_;
};

} // namespace Engine
