#include "Engine/Tween/ShakeTween.h"

#include "Engine/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

// Random unit vector using only the axes where mask is 1.
glm::vec3 RandomDirection(const glm::vec3& mask) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // One draw a statement: a call's arguments are evaluated in an order each compiler picks,
        // and a seed must replay the same everywhere (z first, as the recorded seeded runs).
        const float z = Random::Range(-1.0f, 1.0f);
        const float y = Random::Range(-1.0f, 1.0f);
        const float x = Random::Range(-1.0f, 1.0f);
        glm::vec3 v = glm::vec3(x, y, z) * mask;
        float length = glm::length(v);
        // Drawing inside the unit ball keeps the directions evenly spread.
        if (length > 1e-3f && length <= 1.0f) return v / length;
    }
    return mask.x != 0 ? glm::vec3(1, 0, 0) : mask.y != 0 ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
}

// Direction of the leg after `previous`: reversed, then turned by up to maxDegrees towards a
// random perpendicular within the shaken axes (none exists when only one axis shakes).
glm::vec3 NextDirection(const glm::vec3& previous, const glm::vec3& mask, float maxDegrees) {
    glm::vec3 back = -previous;
    float angle = Random::Range(-maxDegrees, maxDegrees) * std::numbers::pi_v<float> / 180.0f;
    for (int attempt = 0; attempt < 8; ++attempt) {
        glm::vec3 w = RandomDirection(mask);
        w -= glm::dot(w, previous) * previous;
        float length = glm::length(w);
        if (length > 1e-3f) return glm::normalize(std::cos(angle) * back + std::sin(angle) * (w / length));
    }
    return back;
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float p) {
    return a * (1.0f - p) + b * p;
}

} // namespace

ShakeTween::ShakeTween(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
                       bool fadeOut)
    : TweenState(&node, duration), node_(node), strength_(glm::abs(strength)),
      legs_(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))))),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)), fadeOut_(fadeOut) {
    // The zigzag already carries the motion; easing it would bunch the legs up.
    ease = Ease::Linear;
}

void ShakeTween::Begin() {
    start_ = node_.LocalPosition();
    points_.assign(legs_ + 1, glm::vec3(0.0f));
    glm::vec3 mask(strength_.x > 0 ? 1.0f : 0.0f, strength_.y > 0 ? 1.0f : 0.0f,
                   strength_.z > 0 ? 1.0f : 0.0f);
    if (mask == glm::vec3(0.0f)) return;
    glm::vec3 direction = RandomDirection(mask);
    for (int i = 1; i < legs_; ++i) {
        if (i > 1) direction = NextDirection(direction, mask, randomness_);
        // Fading from full strength at the first point down to 1 / (legs - 1) at the last.
        float reach = fadeOut_ ? static_cast<float>(legs_ - i) / static_cast<float>(legs_ - 1) : 1.0f;
        points_[i] = direction * strength_ * reach;
    }
}

void ShakeTween::Apply(float p) {
    float along = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(legs_);
    int leg = std::min(static_cast<int>(along), legs_ - 1);
    node_.SetLocalPosition(start_ + Mix(points_[leg], points_[leg + 1], along - static_cast<float>(leg)));
}

} // namespace Engine
