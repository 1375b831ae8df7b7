#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace Velmora {

// Where the battle shows its units, on the ground (x, z; the player's side towards lower z).
// The rules walk every unit straight at its target and let attackers crowd onto one spot; the
// stage shows each one beside where it stands instead: no two rings overlap, the two teams keep
// to their own sides of one front (an attacker before its target, never on it), and all stay
// on the field. A shown position follows
// its unit and drifts back to it whenever there is room. Pure presentation: the fight never
// reads it. Deterministic: the same units and steps give the same positions.
class BattleStage {
public:
    struct Unit {
        glm::vec2 position{0.0f}; // where the unit stands
        glm::vec2 offset{0.0f};   // where it was shown last, from there
        float radius = 0.5f;      // its ring
        bool enemy = false;
        int target = -1; // index of its target in the same list, or none
    };
    struct Field {
        glm::vec2 min{-1e9f}, max{1e9f};
    };
    struct Settings {
        // Per second: how fast a shown unit drifts back to where it stands.
        float follow = 3.0f;
        // Least distance across the lines between two opponents, as a share of their two radii.
        float sideGap = 2.4f;
        // Relaxation rounds per step.
        int rounds = 8;
    };

    // The new offsets, one per unit, in order.
    static std::vector<glm::vec2> Step(const std::vector<Unit>& units, const Field& field, float dt,
                                       const Settings& settings);
};

} // namespace Velmora
