/*
 * Wires the home screen's buttons in Awake and restores a clean state whenever the screen is
 * enabled. Play enters the level once the interstitial's callback runs, while settings and the
 * collection open directly.
 */
#include "Src/Scripts/Menus/MenuHome.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void MenuHome::Fields(Engine::FieldIO& io) {
    io("bPlay", bPlay);
    io("bSetting", bSetting);
    io("bDex", bDex);
    io("bCloseDex", bCloseDex);
    io("tLevel", tLevel);
}

void MenuHome::Awake() {
    VLBehaviour::Awake();
    FollowLanguage(tLevel.Get());
    if (bPlay)
        bPlay->AddListener([] {
            AfterInterstitial([] {
                // Runs after the advertisement, so GAME is tested here and not when the button is
                // pressed.
                if (GAME) GAME->state(States::Playing);
            });
        });
    if (bSetting)
        bSetting->AddListener([] {
            if (VLMANAGER && VLMANAGER->settingManager)
                VLMANAGER->settingManager->Show();
            else
                Engine::Log::Warning("no settings manager: the settings screen cannot open");
        });
    if (bDex) bDex->AddListener([this] { ToggleDex(bCloseDex.Get()); });
    if (bCloseDex) bCloseDex->AddListener([this] { CloseDex(bCloseDex.Get()); });
}

// Runs at each return home, so places filled in the last level are emptied and the label shows the
// current level.
void MenuHome::OnEnable() {
    if (PLAYER) PLAYER->Reset();
    CloseDex(bCloseDex.Get());
    ShowLevel(tLevel.Get());
}

} // namespace Velmora
