/*
 * Lets the player fill team slots by picking a slot and then touching a monster kind. Awake wires
 * the buttons to Open, Close, Pick and Choose, which share the index _picked. Choose fills that
 * slot and moves the pick on, so touching kinds one after another fills the team in order.
 */
#include "Src/Scripts/TeamScreen.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/BMonsterChoice.h"
#include "Src/Scripts/BMonsterTeam.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterDex.h"

namespace Velmora {

void TeamScreen::Fields(Engine::FieldIO& io) {
    io("bOpen", bOpen);
    io("bClose", bClose);
    io("panel", panel);
    io("slots", slots);
    io("choices", choices);
}

Engine::Ref<TeamScreen> TeamScreen::instance;

// A panel that is active itself but sits under a hidden parent counts as closed.
bool TeamScreen::IsOpen() const {
    return panel && panel->ActiveInHierarchy();
}

void TeamScreen::Awake() {
    VLBehaviour::Awake();
    instance = this;
    if (panel) panel->SetActive(false);
    if (bOpen) bOpen->AddListener([this] { Open(); });
    if (bClose) bClose->AddListener([this] { Close(); });
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->bSelect) slots[i]->bSelect->AddListener([this, i] { Pick(i); });
    // The choices wake with the panel; their buttons are there from the start.
    for (const auto& choice : choices)
        if (auto* button = choice ? choice->GetNode()->GetComponent<Engine::Button>() : nullptr)
            button->AddListener([this, entry = Engine::Ref<BMonsterChoice>(choice)] {
                if (entry) Choose(*entry);
            });
}

void TeamScreen::Open() {
    Feedback::PlayEffect("SelectChange", 1.0f, "", 0.03f);
    // Each opening starts again at the first slot, whatever was picked before.
    Pick(0);
    if (panel) panel->SetActive(true);
}

void TeamScreen::Close() {
    Feedback::PlayEffect("SelectChange", 1.0f, "", 0.03f);
    if (panel) panel->SetActive(false);
}

// An index outside the slots is ignored and the old pick stays. Otherwise the selected marks are
// rewritten on all slots, so no two are marked together.
void TeamScreen::Pick(size_t slot) {
    if (slot >= slots.size()) return;
    _picked = slot;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->selected = i == slot;
}

void TeamScreen::Choose(const BMonsterChoice& choice) {
    Monster* kind = choice.monster();
    if (!kind || _picked >= slots.size() || !slots[_picked]) return;
    // A kind not met yet leaves the team and the pick as they were.
    if (!MonsterDex::IsMet(*kind)) {
        Feedback::PlayEffect("SelectChange", 1.0f, 0.6f, "", 0.03f);
        Notice::Say("NotMetYet");
        return;
    }
    // The trade must come before the picked slot is overwritten, since it hands over that slot's
    // old monster. With A in slot 0 (picked) and B in slot 2, choosing B puts A in slot 2 and B in
    // slot 0. If the picked slot is empty, the other slot is given null.
    BMonsterTeam& picked = *slots[_picked];
    // One dinosaur per kind: a kind already in another slot takes the picked slot's old one.
    for (size_t i = 0; i < slots.size(); ++i)
        if (i != _picked && slots[i] && slots[i]->monster && slots[i]->monster->id == kind->id)
            slots[i]->DefineMonster(picked.monster.Get());
    picked.DefineMonster(kind);
    Feedback::PlayEffect("SelectCard", 1.0f, "", 0.03f);
    // Wraps around: with three slots, the pick goes from 2 back to 0.
    Pick((_picked + 1) % slots.size());
}

} // namespace Velmora
