/*
 * Wires the level screen's buttons once in Awake and resets its banners and collection panel each
 * time it is enabled. Back, reload and skip act only after their advertisement callback; back and
 * reload share LeaveLevel. The Close methods merely hide nodes, and tolerate ones that are not
 * set.
 */
#include "Src/Scripts/Menus/MenuGame.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

namespace Velmora {

namespace {
void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
} // namespace

void MenuGame::Fields(Engine::FieldIO& io) {
    io("bBack", bBack);
    io("bReload", bReload);
    io("bSkip", bSkip);
    io("bannerBonuses", bannerBonuses);
    io("bannerSwitch", bannerSwitch);
    io("bannerEvolve", bannerEvolve);
    io("popupLegendary", popupLegendary);
    io("switchIcon", switchIcon);
    io("evolveIcon", evolveIcon);
    io("bDex", bDex);
    io("bCloseDex", bCloseDex);
    io("tLevel", tLevel);
}

void MenuGame::LeaveLevel() {
    if (PLAYER) {
        PLAYER->ResetAll();
        PLAYER->StopAllSequences();
    }
    // Drops the board's delayed calls, among them the fight that EndMahjongPhase schedules two
    // seconds ahead.
    if (GAME && GAME->map) GAME->map->StopAllSequences();
    if (GAME) GAME->state(States::Home);
}

void MenuGame::Awake() {
    VLBehaviour::Awake();
    FollowLanguage(tLevel.Get());
    if (bBack) bBack->AddListener([] { AfterInterstitial(LeaveLevel); });
    if (bReload)
        bReload->AddListener([] {
            AfterInterstitial([] {
                // Reload passes through Home before Playing, so the level is left in full before
                // it is entered again.
                LeaveLevel();
                if (GAME) GAME->state(States::Playing);
            });
        });
    if (bSkip)
        bSkip->AddListener([] {
            AfterRewarded([](bool rewarded) {
                // Without an earned reward the level simply continues.
                if (rewarded && GAME) GAME->Win();
            });
        });
    if (bDex) bDex->AddListener([this] { ToggleDex(bCloseDex.Get()); });
    if (bCloseDex) bCloseDex->AddListener([this] { CloseDex(bCloseDex.Get()); });
}

void MenuGame::OnEnable() {
    const int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    // Level 3 hides the bar, level 4 shows it.
    SetActive(bannerBonuses.Get(), level > 3);
    SetActive(popupLegendary.Get(), false);
    // Closes the panel alone; both screens' close buttons are hidden next, as either may have been
    // left showing.
    CloseDex(nullptr);
    if (GAME && GAME->menuHome) SetShown(GAME->menuHome->bCloseDex.Get(), false);
    SetShown(bCloseDex.Get(), false);
    ShowLevel(tLevel.Get());
}

void MenuGame::CloseSwitch() {
    SetActive(bannerSwitch.Get(), false);
}
void MenuGame::CloseEvolve() {
    SetActive(bannerEvolve.Get(), false);
}

void MenuGame::CloseBonuses() {
    SetActive(bannerBonuses.Get(), false);
    SetActive(popupLegendary.Get(), false);
}

} // namespace Velmora
