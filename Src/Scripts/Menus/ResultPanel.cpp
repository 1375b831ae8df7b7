#include "Src/Scripts/Menus/ResultPanel.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/GameTexts.h"

namespace Velmora {

void ResultPanel::Fields(Engine::FieldIO& io) {
    io("battle", battle);
    io("won", won);
    io("tStats", tStats);
    io("stars", stars);
    io("tRule", tRule);
    io("starOn", starOn);
    io("starOff", starOff);
}

void ResultPanel::OnEnable() {
    const BattleHud::Report r = battle ? battle->Result() : BattleHud::Report{};
    std::vector<std::string> lines;
    if (!r.fought) {
        lines.push_back(GameTexts::Get(won ? "LevelSkipped" : "LoseLine"));
    } else {
        const std::string survivors =
            won ? GameTexts::Get("Survivors", {std::to_string(r.survivors), std::to_string(r.team)})
                : GameTexts::Get("EnemiesLeft",
                                 {std::to_string(r.enemiesLeft), std::to_string(r.enemies)});
        lines = {survivors, GameTexts::Get("DamageDealt", {std::to_string(r.damageDealt)})};
    }
    for (size_t i = 0; i < tStats.size(); ++i)
        if (tStats[i]) tStats[i]->text = i < lines.size() ? lines[i] : "";
    if (tRule) tRule->text = won ? GameTexts::Get("StarsRule") : "";
    starsShown_ = won ? BattleHud::Stars(r) : 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        Engine::Image* star = stars[i].Get();
        if (!star) continue;
        const bool lit = static_cast<int>(i) < starsShown_;
        star->color = lit ? starOn : starOff;
        if (!lit) continue;
        // One after another, from the left.
        Engine::Node* node = star->GetNode();
        node->SetLocalScale(glm::vec3(0.01f));
        Engine::Tweens::Scale(node, 1.0f, 0.35f)
            .SetDelay(0.25f + 0.2f * static_cast<float>(i))
            .SetEase(Engine::Ease::OutBack);
    }
}

} // namespace Velmora
