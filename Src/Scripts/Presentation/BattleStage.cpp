#include "Src/Scripts/Presentation/BattleStage.h"

#include <algorithm>

namespace Velmora {

namespace {
constexpr float Tiny = 1e-4f;

// Keeps a shown position on the field, a ring's radius inside its sides.
glm::vec2 OnField(glm::vec2 p, float radius, const BattleStage::Field& field) {
    const float left = field.min.x + radius, right = field.max.x - radius;
    p.x = left <= right ? std::clamp(p.x, left, right) : 0.5f * (field.min.x + field.max.x);
    p.y = std::clamp(p.y, field.min.y, field.max.y);
    return p;
}
} // namespace

std::vector<glm::vec2> BattleStage::Step(const std::vector<Unit>& units, const Field& field, float dt,
                                         const Settings& settings) {
    const size_t n = units.size();
    const float keep = std::max(0.0f, 1.0f - settings.follow * std::max(dt, 0.0f));
    std::vector<glm::vec2> shown(n);
    for (size_t i = 0; i < n; ++i)
        shown[i] = units[i].position + units[i].offset * keep;
    for (int round = 0; round < settings.rounds; ++round) {
        // Rings apart: each of two crowding units gives way by half.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const glm::vec2 d = shown[j] - shown[i];
                const float need = units[i].radius + units[j].radius;
                const float length = glm::length(d);
                if (length >= need) continue;
                // Units on one spot part sideways, the earlier one to the left.
                const glm::vec2 away = length > Tiny ? d / length : glm::vec2(1, 0);
                const glm::vec2 push = away * (0.5f * (need - length));
                shown[i] -= push;
                shown[j] += push;
            }
        // The lines face each other: every unit of the player stands below (nearer the player
        // than) every enemy, so an attacker stays on its own side of its target, never on it.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                if (units[i].enemy || !units[j].enemy) continue;
                const float lack =
                    shown[i].y + settings.sideGap * (units[i].radius + units[j].radius) - shown[j].y;
                if (lack <= 0) continue;
                shown[i].y -= 0.5f * lack;
                shown[j].y += 0.5f * lack;
            }
        for (size_t i = 0; i < n; ++i)
            shown[i] = OnField(shown[i], units[i].radius, field);
    }
    std::vector<glm::vec2> offsets(n);
    for (size_t i = 0; i < n; ++i)
        offsets[i] = shown[i] - units[i].position;
    return offsets;
}

} // namespace Velmora
