/*
 * Runs the game's phases. Start enters Home, and each later change goes through state, which
 * records the phase, tells the listeners and then carries out that phase's entry steps. The board
 * is built on entering Home, so Playing starts on the board already there. Win and Lose are
 * requests that count only during play.
 */
#include "Src/Scripts/Game.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/GameDebugButtons.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Retire.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

namespace Velmora {

void Game::Fields(Engine::FieldIO& io) {
    io("menuDex", menuDex);
    io("menuHome", menuHome);
    io("menuGame", menuGame);
    io("menuLose", menuLose);
    io("menuWin", menuWin);
}

void Game::Start() {
    GameDebugButtons::Add();
    state(States::Home);
}

void Game::state(States value) {
    // Repeating the current state does nothing, so entry steps such as NextLevel cannot run twice
    // for one win.
    if (value == _state) return;
    // Stored before the listeners and menus run, so those that ask state() see the new phase.
    _state = value;
    onStateChange.Invoke("Game", value);
    switch (value) {
    case States::Home:
        HideAllMenus();
        if (menuHome) menuHome->Display();
        Feedback::StartMusic("Theme");
        Reset();
        break;
    case States::Playing: {
        const int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
        if (VLMANAGER) VLMANAGER->OnGameStarted(level);
        HideAllMenus();
        if (menuGame) menuGame->Display();
        break;
    }
    case States::Lose:
        Feedback::PlayEffect("Lose", 1.0f, "", 0.03f);
        if (VLMANAGER) VLMANAGER->OnGameFinished(false);
        HideAllMenus();
        if (menuLose) menuLose->Display();
        break;
    case States::Win:
        Feedback::PlayEffect("Win", 1.0f, "", 0.03f);
        // Drops the board kept for a replay of this level; a loss leaves it in place.
        if (RESOURCESMANAGER) RESOURCESMANAGER->mapLast = nullptr;
        // Reported before NextLevel, while the stored level is still the one just won.
        if (VLMANAGER) VLMANAGER->OnGameFinished(true);
        if (DATAMANAGER) DATAMANAGER->NextLevel();
        HideAllMenus();
        if (menuWin) menuWin->Display();
        break;
    default:
        break;
    }
}

void Game::Win() {
    // The first result stands: a win that arrives after a loss finds the state no longer Playing
    // and is ignored.
    if (GAME && GAME->state() == States::Playing) GAME->state(States::Win);
}

void Game::Lose() {
    if (GAME && GAME->state() == States::Playing) GAME->state(States::Lose);
}

void Game::HideAllMenus() {
    if (menuHome) menuHome->Hide();
    if (menuGame) menuGame->Hide();
    if (menuLose) menuLose->Hide();
    if (menuWin) menuWin->Hide();
}

void Game::Reset() {
    // Nothing of the old board (tiles, effects, units, their tweens and timed steps) may act
    // on the new one, not even for the rest of this frame.
    if (map) Retire(*map->GetNode());
    // Cleared before the template lookup, so the early return below leaves no reference to the
    // retired board.
    map = nullptr;
    Map* board = RESOURCESMANAGER ? RESOURCESMANAGER->GetMap() : nullptr;
    if (!board) {
        Engine::Log::Error("no board template for level " + std::to_string(DATAMANAGER
                                                                               ? DATAMANAGER->GetLevel()
                                                                               : DataManager::DEFAULT_LEVEL));
        return;
    }
    // The template itself stays untouched; map refers to the copy, and the camera is fitted to
    // that copy.
    map = GetWorld()->Instantiate(*board, GetNode());
    if (CAM && map) CAM->FitBoard(*map);
}

} // namespace Velmora
