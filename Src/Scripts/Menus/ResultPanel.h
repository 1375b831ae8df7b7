#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Velmora {

class BattleHud;

// The part of the win and lose screens that says why: the battle's survivors and damage, and on
// the win screen the stars earned with the rule that gives them. Filled each time it is shown.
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
    Engine::Color starOn = Engine::Color::White();
    Engine::Color starOff{0.3f, 0.3f, 0.35f, 0.9f};

    void Fields(Engine::FieldIO& io) override;
    void OnEnable() override;
    // The stars lit now.
    int StarsShown() const { return starsShown_; }

private:
    int starsShown_ = 0;
};

} // namespace Velmora
