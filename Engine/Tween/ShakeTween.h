#pragma once
#include "Engine/Node.h"
#include "Engine/Tween/TweenState.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// Shakes a node's local position around where it stood when the shake started: a zigzag
// through random points, each at most `strength` away on every axis (an axis of strength 0 is
// left alone). Every leg turns back from the last by a straight reversal give or take up to
// `randomness` degrees; there are about `vibrato` legs per second; with fade-out the points
// close in towards the end. The shake ends exactly where it started. Random draws come from
// Engine::Random, when the shake starts.
class ShakeTween final : public TweenState {
public:
    ShakeTween(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
               bool fadeOut);

private:
    void Begin() override;
    void Apply(float p) override;

    Node& node_;
    glm::vec3 start_{0.0f}, strength_;
    int legs_;
    float randomness_;
    bool fadeOut_;
    std::vector<glm::vec3> points_; // offsets from the start, legs_ + 1 of them, zero at both ends
};

} // namespace Engine
