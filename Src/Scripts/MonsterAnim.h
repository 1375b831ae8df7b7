#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Engine {
class Animator;
class SpriteRenderer;
} // namespace Engine

namespace Velmora {

class Monster;

// Companion of a unit's animation controller, on the controller's node. The attack animation's
// impact event lands the unit's hit. It also poses the unit's pictures from the controller:
// a bob while walking, a lunge through the attack, a tint when the unit is hit, and it keeps
// the standing picture, its shadow and its team ring placed as at rest while the look-at turns
// the unit. The ring takes its side's colour, an enemy's picture is mirrored and tinted, and
// from the end of the tile phase the pictures grow (about the feet) so the battle reads at a
// glance. In the battle the pictures stand where the stage shows the unit (BattleStage), which
// may be beside the unit's own position: the fight's rules never see it.
class MonsterAnim : public VLBehaviour {
    ENGINE_COMPONENT(MonsterAnim)
public:
    // The nearest unit on this node or above it, taken before the first frame.
    Engine::Ref<Monster> _monster;
    // The standing picture and the shadow under it; either may be left unset.
    Engine::Ref<Engine::Node> body;
    Engine::Ref<Engine::Node> shadow;
    // The coloured base under the unit that marks its side.
    Engine::Ref<Engine::Node> ring;
    // Heights and distances in world units at scale 1; the flash in seconds.
    float bobHeight = 0.08f;
    float lungeDistance = 0.3f;
    float flashDuration = 0.15f;
    Engine::Color flashColor{1.0f, 0.4f, 0.4f, 1.0f};
    Engine::Color playerColor{0.18f, 0.55f, 1.0f, 1.0f};
    Engine::Color enemyColor{1.0f, 0.25f, 0.2f, 1.0f};
    // Multiplies an enemy's picture: a darker, redder wash, so an enemy reads as one beside a
    // player's dinosaur of the same kind, whatever its colours.
    Engine::Color enemyTint{0.74f, 0.6f, 0.64f, 1.0f};
    // How much larger the pictures are drawn in the battle than on a place; the enemy line,
    // beyond the board and just under the top bar, grows less.
    float battleGrowth = 1.7f;
    float enemyGrowth = 1.35f;
    // Seconds the fallen picture of a dead unit takes to sink and fade.
    float fallDuration = 0.7f;

    // Controller states whose motion the pictures show.
    static constexpr const char* WalkState = "walk";
    static constexpr const char* AttackState = "attack";

    void Fields(Engine::FieldIO& io) override;
    void Start() override;
    void LateUpdate() override;
    bool OnAnimationEvent(const std::string& function) override;

    // The attack's moment of impact: the unit's hit, and a small camera shake.
    void HitTarget();
    // Leaves a copy of the standing picture under the board that sinks and fades: the unit's
    // node goes at the end of the frame, its death stays visible a moment longer.
    void LeaveFallen() const;
    // The current growth of the pictures (1 on a place, battleGrowth in the battle).
    float Growth() const { return growth_; }
    // The world point at the top of the standing picture, where a health bar floats.
    glm::vec3 TopPoint() const;
    // Where the stage shows the unit, as an offset on the ground from its own position, and the
    // direction it lunges in; the pictures are placed there at once.
    void Stage(const glm::vec3& offset, const glm::vec3& heading);
    glm::vec3 StageOffset() const { return stageOffset_; }
    // The unit's position as the player sees it.
    glm::vec3 ShownPosition() const;
    // The radius on the ground its ring covers now (its growth included).
    float Footprint() const;
    // The colour of a side's marks (ring and health bar).
    Engine::Color SideColor() const;

private:
    struct Rest {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    static Rest RestOf(const Engine::Ref<Engine::Node>& node);
    glm::vec3 Heading() const;
    void Place(const Engine::Ref<Engine::Node>& node, const Rest& rest, const glm::vec3& offset) const;
    // Places the pictures from this frame's motion (bob, lunge, growth) and the stage's offset.
    void Pose();
    bool InBattle() const;
    void MarkSide();

    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Engine::SpriteRenderer> bodyRenderer_;
    glm::quat restRotation_{1, 0, 0, 0};    // this node's world rotation before any fight turned it
    Rest bodyRest_, shadowRest_, ringRest_; // local placements in the template
    float growth_ = 1.0f;
    float bob_ = 0, lunge_ = 0;
    glm::vec3 stageOffset_{0.0f};
    glm::vec3 stageHeading_{0.0f}; // none: the unit's own forward
    bool sideMarked_ = false;
    Engine::Color bodyColor_ = Engine::Color::White();
    glm::vec3 lastPosition_{0.0f};
    int lastHp_ = 0;
    float flashLeft_ = 0;
};

} // namespace Velmora
