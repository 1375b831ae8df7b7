/*
 * Fills the result card from the battle's report and times its appearance. OnEnable chooses the
 * text lines and star count, then either reveals the card at once or hides it while the dim layer
 * fades in over the battle's finale. Reveal ends both paths: it shows the nodes, enables the
 * button and animates the stars from starsShown_, which must be set beforehand.
 */
#include "Src/Scripts/Menus/ResultPanel.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/GameTexts.h"

#include <algorithm>

namespace Velmora {

void ResultPanel::Fields(Engine::FieldIO& io) {
    io("battle", battle);
    io("won", won);
    io("tStats", tStats);
    io("stars", stars);
    io("tRule", tRule);
    io("starOn", starOn);
    io("starOff", starOff);
    io("dim", dim);
    io("reveal", reveal);
    io("bContinue", bContinue);
}

void ResultPanel::Awake() {
    VLBehaviour::Awake();
    // Keeps the authored opacity, because OnEnable overwrites it before each fade.
    if (dim) dimAlpha_ = dim->color.a;
}

// Zero unless a fight took place and a battle is set; a negative finale counts as zero.
float ResultPanel::Wait(bool fought) const {
    return fought && battle ? std::max(battle->finaleSeconds, 0.0f) : 0.0f;
}

void ResultPanel::OnEnable() {
    const BattleHud::Report r = battle ? battle->Result() : BattleHud::Report{};
    // The grant counts only for a win without a fight, and is cleared straight after so that it
    // affects a single showing.
    const bool granted = won && granted_ && !r.fought;
    granted_ = false;
    std::vector<std::string> lines;
    if (granted) {
        // The card's own line says the level is complete.
    } else if (!r.fought) {
        // A level lost before any fight: the card's headline says it all.
        if (won) lines.push_back(GameTexts::Get("LevelSkipped"));
    } else {
        const std::string survivors =
            won ? GameTexts::Get("Survivors", {std::to_string(r.survivors), std::to_string(r.team)})
                : GameTexts::Get("EnemiesLeft", {std::to_string(r.enemiesLeft), std::to_string(r.enemies)});
        lines = {survivors, GameTexts::Get("DamageDealt", {std::to_string(r.damageDealt)})};
    }
    // Slots beyond the available lines are blanked, so no text from an earlier result remains.
    for (size_t i = 0; i < tStats.size(); ++i)
        if (tStats[i]) tStats[i]->text = i < lines.size() ? lines[i] : "";
    if (tRule) tRule->text = won ? GameTexts::Get("StarsRule") : "";
    // A loss shows no stars, a granted win lights them all, and other wins are rated from the
    // report.
    starsShown_ = !won ? 0 : granted ? static_cast<int>(stars.size()) : BattleHud::Stars(r);
    const float wait = Wait(r.fought);
    if (dim) dim->color.a = wait > 0 ? 0.0f : dimAlpha_;
    if (wait <= 0) {
        Reveal(false);
        return;
    }
    Engine::Image* veil = dim.Get();
    if (veil)
        Engine::Tweens::FadeTo(
            veil, [veil] { return veil->color.a; }, [veil](float a) { veil->color.a = a; }, dimAlpha_, wait)
            .SetUnscaled(true);
    for (const auto& node : reveal)
        if (node) node->SetActive(false);
    // Blocks continuing until Reveal enables the button again.
    if (bContinue) bContinue->interactable = false;
    InvokeCallback(
        wait, [this] { Reveal(true); }, true);
}

// pop governs only the nodes' growth; lit stars animate either way.
void ResultPanel::Reveal(bool pop) {
    for (const auto& node : reveal) {
        if (!node) continue;
        node->SetActive(true);
        if (!pop) continue;
        node->SetLocalScale(glm::vec3(0.01f));
        Engine::Tweens::Scale(node.Get(), 1.0f, 0.3f).SetUnscaled(true).SetEase(Engine::Ease::OutBack);
    }
    if (bContinue) bContinue->interactable = true;
    for (size_t i = 0; i < stars.size(); ++i) {
        Engine::Image* star = stars[i].Get();
        if (!star) continue;
        // With starsShown_ at 2, indices 0 and 1 light up.
        const bool lit = static_cast<int>(i) < starsShown_;
        star->color = lit ? starOn : starOff;
        if (!lit) continue;
        // One after another, from the left.
        Engine::Node* node = star->GetNode();
        // Stays tiny through its delay: the third star starts at 0.65 seconds and is full size at
        // 1.0.
        node->SetLocalScale(glm::vec3(0.01f));
        Engine::Tweens::Scale(node, 1.0f, 0.35f)
            .SetDelay(0.25f + 0.2f * static_cast<float>(i))
            .SetUnscaled(true)
            .SetEase(Engine::Ease::OutBack);
    }
}

} // namespace Velmora
