#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <vector>

namespace Engine {
class Button;
class Image;
class Node;
class Text;
} // namespace Engine

namespace Velmora {

class BattleHud;

// The part of the win and lose screens that says why: the battle's survivors and damage, and on
// the win screen the stars earned with the rule that gives them. Filled each time it is shown.
// After a fight the screen waits for the battle's last fall to play out: the veil darkens over
// it, then the ribbon, card and button pop in and the button answers.
class ResultPanel : public VLBehaviour {
    ENGINE_COMPONENT(ResultPanel)
public:
    Engine::Ref<BattleHud> battle;
    bool won = true;
    // One line each: the survivors (or the enemies left), then the damage dealt.
    std::vector<Engine::Ref<Engine::Text>> tStats;
    // Lit from the left, as many as earned; none on the lose screen.
    std::vector<Engine::Ref<Engine::Image>> stars;
    Engine::Ref<Engine::Text> tRule;
    // The veil over the game, what pops in after a fight, and the screen's way on.
    Engine::Ref<Engine::Image> dim;
    std::vector<Engine::Ref<Engine::Node>> reveal;
    Engine::Ref<Engine::Button> bContinue;
    Engine::Color starOn = Engine::Color::White();
    Engine::Color starOff{0.3f, 0.3f, 0.35f, 0.9f};

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    // The stars lit now.
    int StarsShown() const { return starsShown_; }
    // The next win shown was given without a fight (the testers' debug button): it reads as a
    // clean win, not as a skipped level.
    void GrantNextWin() { granted_ = true; }

private:
    // Real seconds the screen waits after a fight before it shows its content.
    float Wait(bool fought) const;
    // Shows the content (popping in after a wait) and lights the stars one after another.
    void Reveal(bool pop);

    int starsShown_ = 0;
    float dimAlpha_ = 0;
    bool granted_ = false;
};

} // namespace Velmora
