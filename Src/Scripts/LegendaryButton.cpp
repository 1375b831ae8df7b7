/*
 * Offers one legendary dinosaur in a window. A stored flag under UnlockKey decides which of the
 * two buttons shows; Start sets that flag, and Choose hands the dinosaur to the player, updates
 * the bonus icon and closes the window.
 */
#include "Src/Scripts/LegendaryButton.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Bonuses/Legendary.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/StoreKeys.h"

namespace Velmora {

void LegendaryButton::Fields(Engine::FieldIO& io) {
    io("monster", monster);
    io("monsterName", monsterName);
    io("bChoose", bChoose);
    io("bUnlock", bUnlock);
}

std::string LegendaryButton::UnlockKey() const {
    return StoreKeys::LegendaryUnlocked(monsterName);
}

void LegendaryButton::Start() {
    Feedback::PlayEffect("SelectReward", 1.0f, "", 0.03f);
    // Written before CheckButtons reads it back, so the choose button appears straight away.
    ADataManager::SetBool(UnlockKey(), true);
    CheckButtons();
    if (bChoose) bChoose->AddListener([this] { Choose(); });
}

void LegendaryButton::OnEnable() {
    CheckButtons();
}

void LegendaryButton::CheckButtons() {
    // A key that was never stored counts as locked. The two buttons get opposite states, so they
    // never show together.
    const bool unlocked = ADataManager::GetBool(UnlockKey(), false);
    if (bUnlock) bUnlock->GetNode()->SetActive(!unlocked);
    if (bChoose) bChoose->GetNode()->SetActive(unlocked);
}

void LegendaryButton::Choose() {
    Feedback::PlayEffect("SelectCard", 1.0f, "", 0.03f);
    // The choice is kept even without a game menu; the return below skips only the icon and the
    // window.
    if (PLAYER) PLAYER->legendaryMonster = monster;
    MenuGame* screen = GAME ? GAME->menuGame.Get() : nullptr;
    if (!screen) return;
    if (auto* bonus = screen->GetNode()->GetComponentInChildren<Legendary>(true))
        bonus->UpdateLegendaryIcon();
    if (screen->popupLegendary) screen->popupLegendary->SetActive(false);
}

} // namespace Velmora
