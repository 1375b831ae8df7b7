/*
 * Fills the collection screen from parallel lists matched by index. Awake publishes the instance
 * and wires the buttons once, OnEnable rewrites the count and names, and ShowCard fills the card
 * before turning it on. Whether a kind has been met is asked of MonsterDex at each use and not
 * kept here, so a kind met since the last opening shows up at the next one.
 */
#include "Src/Scripts/DexPanel.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterDex.h"
#include "Src/Scripts/Presentation/GameTexts.h"

#include <cmath>
#include <cstdio>

namespace Velmora {

namespace {
// Speed is kept per 1/60 s; a player reads distance per second.
std::string OneDecimal(float value) {
    // snprintf cuts the text to 31 characters plus the terminator, so a huge value is shortened
    // and stays inside the buffer. 3.14159 gives "3.1".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}
} // namespace

void DexPanel::Fields(Engine::FieldIO& io) {
    io("tMet", tMet);
    io("entries", entries);
    io("kinds", kinds);
    io("names", names);
    io("tNames", tNames);
    io("card", card);
    io("bCard", bCard);
    io("bCloseCard", bCloseCard);
    io("iCard", iCard);
    io("tCardName", tCardName);
    io("tCardLines", tCardLines);
}

Engine::Ref<DexPanel> DexPanel::instance;

bool DexPanel::CloseCard() {
    if (!card || !card->ActiveInHierarchy()) return false;
    card->SetActive(false);
    return true;
}

void DexPanel::Awake() {
    VLBehaviour::Awake();
    instance = this;
    // i is captured by value: each listener keeps its own index after the loop has ended.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]) entries[i]->AddListener([this, i] { ShowCard(i); });
    for (auto* button : {bCard.Get(), bCloseCard.Get()})
        if (button) button->AddListener([this] { CloseCard(); });
}

int DexPanel::MetCount() const {
    int met = 0;
    for (const auto& kind : kinds)
        met += kind && MonsterDex::IsMet(*kind);
    return met;
}

std::string DexPanel::NameOf(const Monster* kind) const {
    // Matches by pointer, so the kind must be the very object in the list. A kind that is not
    // listed, or has no name at its index, gives an empty string.
    for (size_t i = 0; i < kinds.size() && i < names.size(); ++i)
        if (kinds[i].Get() == kind) return names[i];
    return "";
}

void DexPanel::OnEnable() {
    if (tMet)
        tMet->text = GameTexts::Get("MetCount", {std::to_string(MetCount()), std::to_string(kinds.size())});
    // A met kind whose index lies past the end of names falls back to the hidden text.
    for (size_t i = 0; i < tNames.size() && i < kinds.size(); ++i)
        if (tNames[i] && kinds[i])
            tNames[i]->text =
                MonsterDex::IsMet(*kinds[i]) && i < names.size() ? names[i] : GameTexts::Get("HiddenName");
    if (card) card->SetActive(false);
}

void DexPanel::ShowCard(size_t i) {
    if (i >= kinds.size() || !kinds[i] || !card) return;
    const Monster& kind = *kinds[i];
    const bool met = MonsterDex::IsMet(kind);
    if (iCard) {
        iCard->sprite = kind.monsterIcon;
        MonsterDex::Show(*iCard, met, false);
    }
    if (tCardName) tCardName->text = met ? NameOf(&kind) : GameTexts::Get("NotMetName");
    // Stays empty for a kind not yet met, which makes the loop below blank the lines left from the
    // card shown before.
    std::vector<std::string> lines;
    if (met) {
        lines.push_back(GameTexts::Get("Health") + " " + std::to_string(kind.hp) + "    " +
                        GameTexts::Get("Attack") + " " + std::to_string(kind.force));
        // A stored speed of 0.05 reads as 3.0.
        lines.push_back(GameTexts::Get("Speed") + " " + OneDecimal(kind.speed * 60.0f) + "    " +
                        GameTexts::Get("Range") + " " + OneDecimal(kind.range));
        // The next stage is named even when that stage has not been met itself.
        lines.push_back(kind.evolution ? GameTexts::Get("EvolvesInto", {NameOf(kind.evolution.Get())})
                                       : GameTexts::Get("LastStage"));
    }
    // Runs over the text fields, not the lines: spare fields are emptied and lines without a field
    // are dropped.
    for (size_t k = 0; k < tCardLines.size(); ++k)
        if (tCardLines[k]) tCardLines[k]->text = k < lines.size() ? lines[k] : "";
    card->SetActive(true);
}

} // namespace Velmora
