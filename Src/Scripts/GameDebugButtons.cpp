/*
 * Adds the game's actions to the tool kit's debug screen and carries them out. Add registers the
 * handlers; WinLevel then goes through Game's normal state changes, while SetLevel and
 * MeetEveryKind write stored data and refresh the home screen. The game, player and managers are
 * looked up when an action runs, not when it is registered.
 */
#include "Src/Scripts/GameDebugButtons.h"

#include "Engine/Log.h"
#include "Engine/Object.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Bonuses/Bonus.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/StoreKeys.h"

#include <charconv>
#include <set>
#include <vector>

namespace Velmora {

using GameUtils::SettingsDebugWindow;

namespace {
// Follows root, manager and window in turn and gives null at the first missing link, so callers
// test a single pointer.
GameUtils::SettingsWindow* Settings() {
    GameUtils::VLManager* root = VLBehaviour::VLMANAGER.Get();
    GameUtils::SettingManager* manager = root ? root->settingManager.Get() : nullptr;
    return manager ? manager->settingsWindow.Get() : nullptr;
}

// The home screen shown again, so its level and board follow what changed.
void RefreshHome() {
    Game* game = VLBehaviour::GAME.Get();
    // Reset replaces the board, so outside Home nothing is refreshed and a level in progress keeps
    // its board.
    if (!game || game->state() != States::Home) return;
    game->Reset();
    if (game->menuHome) {
        game->menuHome->Hide();
        game->menuHome->Display();
    }
}
} // namespace

void GameDebugButtons::Add() {
    GameUtils::SettingsWindow* settings = Settings();
    SettingsDebugWindow* screen = settings ? settings->debugWindow.Get() : nullptr;
    // Remembers the screen that already has the buttons. Another call with the same screen adds
    // nothing, while a new screen gets its own set.
    static Engine::Ref<SettingsDebugWindow> done;
    if (!screen || done.Get() == screen) return;
    done = screen;
    SettingsDebugWindow::AddDirectCustomDebug("Win level", WinLevel);
    SettingsDebugWindow::AddInputCustomDebug("Set level", SetLevel, [] {
        return std::to_string(VLBehaviour::DATAMANAGER ? VLBehaviour::DATAMANAGER->GetLevel()
                                                       : DataManager::DEFAULT_LEVEL);
    });
    SettingsDebugWindow::AddDirectCustomDebug("Add 10 of each bonus", [] { AddBonuses(10); });
    SettingsDebugWindow::AddDirectCustomDebug("Meet every kind", MeetEveryKind);
}

void GameDebugButtons::WinLevel() {
    Game* game = VLBehaviour::GAME.Get();
    if (!game) return;
    // Game::Win counts only while playing, so from Home the level is started first. That way
    // OnGameStarted also comes before OnGameFinished.
    if (game->state() == States::Home) game->state(States::Playing);
    // Must come before Win, which displays the win menu within the same call.
    if (game->menuWin)
        if (auto* panel = game->menuWin->GetNode()->GetComponent<ResultPanel>()) panel->GrantNextWin();
    game->Win();
    // The win screen is under the settings window: show it.
    if (GameUtils::SettingsWindow* settings = Settings()) settings->Close();
}

void GameDebugButtons::SetLevel(const std::string& typed) {
    int level = 0;
    // from_chars stops at the first character that does not fit, so success alone is not enough:
    // "12a" yields 12 with end at the "a" and is refused by the end test. Empty text and a number
    // too large for int fail through ec, and numbers below DEFAULT_LEVEL are refused last.
    auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), level);
    if (ec != std::errc() || end != typed.data() + typed.size() || level < DataManager::DEFAULT_LEVEL) {
        Engine::Log::Warning("debug: \"" + typed + "\" is not a level number");
        return;
    }
    if (VLBehaviour::DATAMANAGER) VLBehaviour::DATAMANAGER->SetLevel(level);
    // The board kept for a replay of the old level gives way to the new level's.
    if (VLBehaviour::RESOURCESMANAGER) VLBehaviour::RESOURCESMANAGER->mapLast = nullptr;
    // Comes last because Reset asks for the board anew and has to find the new level stored and
    // mapLast cleared.
    RefreshHome();
}

void GameDebugButtons::AddBonuses(int count) {
    // The bonus bar and the destroy controls under the places; the latter share one count.
    std::vector<Bonus*> bonuses;
    Game* game = VLBehaviour::GAME.Get();
    if (game && game->menuGame && game->menuGame->bannerBonuses)
        bonuses = game->menuGame->bannerBonuses->GetComponentsInChildren<Bonus>(true);
    if (Player* player = VLBehaviour::PLAYER.Get()) {
        auto more = player->GetNode()->GetComponentsInChildren<Bonus>(true);
        bonuses.insert(bonuses.end(), more.begin(), more.end());
    }
    std::set<std::string> added;
    for (Bonus* bonus : bonuses) {
        // insert reports true only for the first bonus of each name. With two controls sharing a
        // name and a count of 10, the first adds 10 and the second only updates itself, so the
        // shared count grows by 10 and not 20.
        if (added.insert(bonus->bonusDataName).second)
            bonus->AddBonuses(count);
        else
            bonus->UpdateBonuses();
    }
}

void GameDebugButtons::MeetEveryKind() {
    for (auto& [name, monster] : AResourcesManager::LoadDictionary<Monster>("Monsters"))
        if (monster) ADataManager::SetBool(StoreKeys::Collected(monster->id), true);
    RefreshHome();
}

} // namespace Velmora
