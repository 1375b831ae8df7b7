/*
 * Gives the screens their shared behaviour: visibility, the back key, advertisements, the
 * collection panel and the level label. Most helpers are static and reach the other screens
 * through GAME, testing each link for null. Advertisement helpers take the next step as a
 * callback, which may run later, so such a callback must look up its objects again. The label is
 * the one per-screen state: FollowLanguage registers a listener that OnDestroyNotQuitting has to
 * remove.
 */
#include "Src/Scripts/Menus/AMenu.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/DexPanel.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/TeamScreen.h"
#include "Src/Scripts/Utils/DataManager.h"

#include <string>

namespace Velmora {

namespace {
GameUtils::AdsManager* Ads() {
    return VLBehaviour::VLMANAGER ? VLBehaviour::VLMANAGER->adsManager.Get() : nullptr;
}
} // namespace

void AMenu::Display() {
    GetNode()->SetActive(true);
}
void AMenu::Hide() {
    GetNode()->SetActive(false);
}

// Tests windows from the topmost down and returns after the first one handled, so each press
// undoes a single layer. Reordering the tests would close a window underneath an open one.
bool AMenu::Back() {
    Game* game = GAME.Get();
    if (!game) return false;
    MenuGame* menuGame = game->menuGame.Get();
    if (TeamScreen* team = TeamScreen::instance.Get(); team && team->IsOpen()) {
        team->Close();
        return true;
    }
    if (Engine::Node* dex = game->menuDex.Get(); dex && dex->ActiveInHierarchy()) {
        // An open card takes this press; the panel itself closes on the next.
        if (DexPanel::instance && DexPanel::instance->CloseCard()) return true;
        bool playing = game->state() == States::Playing;
        // The panel is shared but each screen has its own close button, so the state decides which
        // one to hide. Outside play it is the home screen's.
        CloseDex(playing && menuGame ? menuGame->bCloseDex.Get()
                                     : (game->menuHome ? game->menuHome->bCloseDex.Get() : nullptr));
        return true;
    }
    // The end screens' one way on is their button.
    Engine::Button* endButton = nullptr;
    if (game->state() == States::Win && game->menuWin) endButton = game->menuWin->bNext.Get();
    if (game->state() == States::Lose && game->menuLose) endButton = game->menuLose->bRetry.Get();
    if (endButton) {
        // Press is called from code here, so a disabled or hidden button is ruled out first and
        // the key counts as unused.
        if (!endButton->interactable || !endButton->GetNode()->ActiveInHierarchy()) return false;
        endButton->Press();
        return true;
    }
    if (game->state() != States::Playing || !menuGame) return false;
    if (Engine::Node* popup = menuGame->popupLegendary.Get(); popup && popup->ActiveSelf()) {
        popup->SetActive(false);
        return true;
    }
    if (!menuGame->bBack || !menuGame->bBack->interactable) return false;
    menuGame->bBack->Press();
    return true;
}

// Without a manager, then runs immediately, before this call returns, so the buttons still lead
// somewhere.
void AMenu::AfterInterstitial(std::function<void()> then) {
    if (GameUtils::AdsManager* ads = Ads()) {
        ads->ShowInterstitial(std::move(then), -1.0f, false);
        return;
    }
    // Without the tool kit there is no advertisement to wait for.
    Engine::Log::Warning("no advertising manager: the screen goes on without an interstitial");
    then();
}

// Without a manager, then receives false, so a caller such as the skip button grants nothing.
void AMenu::AfterRewarded(std::function<void(bool)> then) {
    if (GameUtils::AdsManager* ads = Ads()) {
        ads->ShowRewarded(std::move(then));
        return;
    }
    Engine::Log::Warning("no advertising manager: no rewarded advertisement can be shown");
    then(false);
}

// Panel and button flip independently: an open panel with a hidden button becomes a closed panel
// with a shown button.
void AMenu::ToggleDex(Engine::Button* bCloseDex) {
    // Both visibilities are read first: the close button may stand on the panel itself.
    Engine::Node* dex = GAME ? GAME->menuDex.Get() : nullptr;
    Engine::Node* close = bCloseDex ? bCloseDex->GetNode() : nullptr;
    const bool dexShown = dex && dex->ActiveInHierarchy(), closeShown = close && close->ActiveInHierarchy();
    if (dex) dex->SetActive(!dexShown);
    if (close) close->SetActive(!closeShown);
}

// A null button closes the panel alone, as MenuGame::OnEnable does.
void AMenu::CloseDex(Engine::Button* bCloseDex) {
    if (Engine::Node* dex = GAME ? GAME->menuDex.Get() : nullptr) dex->SetActive(false);
    SetShown(bCloseDex, false);
}

void AMenu::CloseDexOfGame() {
    CloseDex(GAME && GAME->menuGame ? GAME->menuGame->bCloseDex.Get() : nullptr);
}

void AMenu::HomeAfterInterstitial() {
    AfterInterstitial([] {
        // GAME is looked up when the callback runs, since it may be gone after the advertisement.
        if (GAME) GAME->state(States::Home);
    });
}

void AMenu::SetShown(Engine::Button* button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Falls back to the default level without a data manager, and to plain English, such as "Level 7",
// without a translation manager.
void AMenu::ShowLevel(Engine::Text* text) {
    if (!text) return;
    const int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    const std::string number = std::to_string(level);
    GameUtils::I18nManager* i18n = VLMANAGER ? VLMANAGER->i18nManager.Get() : nullptr;
    text->text = i18n ? i18n->Format("Level {0}", number, text->GetNode()) : "Level " + number;
}

// A nonzero _languageListener means already registered, so repeated calls add nothing. If the
// translation manager is absent at the call, nothing is registered and a later call may try again.
void AMenu::FollowLanguage(Engine::Text* text) {
    GameUtils::I18nManager* i18n = VLMANAGER ? VLMANAGER->i18nManager.Get() : nullptr;
    if (!text || !i18n || _languageListener) return;
    _levelText = text;
    _languageListener = i18n->onChange.AddListener([this] { ShowLevel(_levelText.Get()); });
}

// The listener captures this, so it must not outlive the screen.
void AMenu::OnDestroyNotQuitting() {
    GameUtils::I18nManager* i18n = VLMANAGER ? VLMANAGER->i18nManager.Get() : nullptr;
    if (i18n && _languageListener) i18n->onChange.RemoveListener(_languageListener);
    _languageListener = 0;
}

} // namespace Velmora
