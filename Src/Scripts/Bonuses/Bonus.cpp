/*
 * Keeps a bonus's remaining uses in the data store with no cached copy: Count reads the number,
 * and UseBonus and AddBonuses write it, then call UpdateBonuses to refresh the display. Start
 * makes the one-time grant before it connects the buttons, and EndBonus resets the player's tile
 * selection.
 */
#include "Src/Scripts/Bonuses/Bonus.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/StoreKeys.h"

#include <memory>

namespace Velmora {

void Bonus::Fields(Engine::FieldIO& io) {
    io("firstStartNb", firstStartNb);
    io("bonusDataName", bonusDataName);
    io("bUse", bUse);
    io("bReward", bReward);
    io("tNb", tNb);
    io("tNbs", tNbs);
}

void Bonus::Start() {
    if (bonusDataName.empty())
        Engine::Log::Error("bonus on \"" + GetNode()->Name() +
                           "\" has no store key; its count is shared with none");
    // A few free uses to learn the bonus with.
    if (!ADataManager::GetBool(StoreKeys::BonusFirstStart(bonusDataName), false)) {
        // The flag keeps later starts from granting again. The grant adds to what is stored: a
        // count of 2 with firstStartNb 1 becomes 3.
        ADataManager::SetBool(StoreKeys::BonusFirstStart(bonusDataName), true);
        ADataManager::SetInt(StoreKeys::BonusCount(bonusDataName), Count() + firstStartNb);
    }
    if (bUse) bUse->AddListener([this] { OnUse(); });
    if (bReward) bReward->AddListener([this] { OnReward(); });
    UpdateBonuses();
}

int Bonus::Count() const {
    return ADataManager::GetInt(StoreKeys::BonusCount(bonusDataName), 0);
}

void Bonus::OnUse() {
    Feedback::PlayEffect("SelectReward", 1.0f, "", 0.03f);
    UseBonus();
}

void Bonus::OnReward() {
    auto* ads = VLMANAGER ? VLMANAGER->adsManager.Get() : nullptr;
    if (!ads) {
        Engine::Log::Warning("no advertising manager: no rewarded advertisement for a bonus");
        Notice::Say("NoVideo");
        return;
    }
    // An answer that comes before ShowRewarded returns means no advertisement was ready.
    auto asking = std::make_shared<bool>(true);
    // The answer may come after this function has returned, so the callback holds a Ref it can
    // test and shares ownership of the asking flag.
    Engine::Ref<Bonus> self(this);
    ads->ShowRewarded([self, asking](bool rewarded) {
        if (!self) return;
        if (rewarded) {
            Feedback::PlayEffect("SelectReward", 1.0f, "", 0.03f);
            self->AddBonuses(RewardUses);
        } else if (*asking) {
            // Reached only while ShowRewarded is still running; a later answer without a reward
            // stays silent.
            Notice::Say("NoVideo");
        }
    });
    *asking = false;
}

void Bonus::UseBonus() {
    // Nothing here checks for zero. The button is disabled at 0 by ShowCount, so other callers
    // must check Count first.
    ADataManager::SetInt(StoreKeys::BonusCount(bonusDataName), Count() - 1);
    UpdateBonuses();
}

void Bonus::AddBonuses(int value) {
    ADataManager::SetInt(StoreKeys::BonusCount(bonusDataName), Count() + value);
    // This is a virtual call, so a subclass's own display is refreshed too.
    UpdateBonuses();
}

void Bonus::UpdateBonuses() {
    ShowCount();
}

void Bonus::ShowCount() {
    const int count = Count();
    const std::string shown = std::to_string(count);
    if (tNb) tNb->text = shown;
    for (const auto& text : tNbs)
        if (text) text->text = shown;
    if (bUse) bUse->interactable = count != 0;
}

void Bonus::EndBonus() {
    // The bar is closed even when there is no player to reset.
    if (GAME && GAME->menuGame) GAME->menuGame->CloseBonuses();
    if (!PLAYER) return;
    PLAYER->specialSelection = Player::SelectionNormal;
    PLAYER->bonusActivated = nullptr;
    // The tiles ease back to full size before the list is cleared, since the loop finds them
    // through it; null entries are skipped.
    for (const auto& tile : PLAYER->mahSpecialSelections)
        if (tile) Engine::Tweens::Scale(tile->GetNode(), 1.0f, 0.25f);
    PLAYER->mahSpecialSelections.clear();
}

} // namespace Velmora
