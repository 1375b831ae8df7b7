/*
 * Fills the registry slots that all components share, and gives components delayed callbacks,
 * screen scales and text entry. The first Awake that finds GAME empty searches the current world's
 * root nodes; later ones only refresh VLMANAGER. Delays and keyboard waits are built as sequences
 * and started on the calling component.
 */
#include "Src/Scripts/Utils/VlBehaviour.h"

#include "Engine/Device/Keyboard.h"
#include "Engine/Device/Screen.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

namespace Velmora {

Engine::Ref<Game> VLBehaviour::GAME;
Engine::Ref<DataManager> VLBehaviour::DATAMANAGER;
Engine::Ref<ResourcesManager> VLBehaviour::RESOURCESMANAGER;
Engine::Ref<GameUtils::VLManager> VLBehaviour::VLMANAGER;
Engine::Ref<Player> VLBehaviour::PLAYER;
Engine::Ref<Cam> VLBehaviour::CAM;

bool VLBehaviour::IsInit() {
    // GAME alone stands for the whole registry: once it is set, Awake searches no more.
    return static_cast<bool>(GAME);
}

void VLBehaviour::Awake() {
    // Done before the early return, so VLMANAGER is refreshed even when GAME is already set.
    VLMANAGER = GameUtils::VLManager::VLMANAGER;
    if (IsInit()) return;
    FillRegistry();
}

void VLBehaviour::FillRegistry() {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    for (Engine::Node* root : world->RootNodes()) {
        if (!GAME) GAME = root->GetComponentInChildren<Game>(true);
        if (!DATAMANAGER) DATAMANAGER = root->GetComponentInChildren<DataManager>(true);
        if (!RESOURCESMANAGER) RESOURCESMANAGER = root->GetComponentInChildren<ResourcesManager>(true);
        if (!PLAYER) PLAYER = root->GetComponentInChildren<Player>(true);
        if (!CAM) CAM = root->GetComponentInChildren<Cam>(true);
        // Roots after the one holding the Game are not searched, so the other objects must sit in
        // that root or an earlier one.
        if (GAME) return;
    }
}

void VLBehaviour::ResetRegistry() {
    GAME.Reset();
    DATAMANAGER.Reset();
    RESOURCESMANAGER.Reset();
    VLMANAGER.Reset();
    PLAYER.Reset();
    CAM.Reset();
}

void VLBehaviour::OnApplicationQuit() {
    isQuitting = true;
}

void VLBehaviour::OnDestroy() {
    // Relies on OnApplicationQuit having come first; an override of it must call the base to keep
    // the flag right.
    if (!isQuitting) OnDestroyNotQuitting();
}

Engine::Sequence VLBehaviour::_InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    Engine::Sequence s;
    if (unscaleTIme)
        s.WaitRealtime(delay);
    else
        s.Wait(delay);
    s.Then(std::move(lambda));
    return s;
}

void VLBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    StartSequence(_InvokeCallback(delay, std::move(lambda), unscaleTIme));
}

float VLBehaviour::ScreenScaleW() {
    // A screen 624 pixels wide gives 0.5.
    return static_cast<float>(Engine::Screen::Width()) / 1248.0f;
}
float VLBehaviour::ScreenScaleH() {
    return static_cast<float>(Engine::Screen::Height()) / 2688.0f;
}

void VLBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                               int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                               const std::string& textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(action);
    Engine::Keyboard::Settings settings{text,   keyboardType, autocorrection,  multiline,
                                        secure, alert,        textPlaceholder, characterLimit};
    std::shared_ptr<Engine::Keyboard> keyboard = Engine::Keyboard::Open(settings);
    // Without a keyboard, no wait is started and action is not called.
    if (!keyboard) return;
    Engine::Sequence s;
    // The captured pointer keeps the keyboard alive until its final status and text have been
    // read.
    s.WaitUntil([keyboard] { return !keyboard->Active(); });
    s.Then([this, keyboard] {
        // An entry closed with another status than Done drops the text without calling the action.
        if (keyboard->GetStatus() == Engine::Keyboard::Status::Done && _keyboardAction)
            _keyboardAction(keyboard->Text());
    });
    StartSequence(std::move(s));
}

} // namespace Velmora
