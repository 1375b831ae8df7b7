#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

#include <functional>
#include <string>

namespace Velmora {

namespace GameUtils {
class VLManager;
}
class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;

// Base of every game component: the registry of the game's main objects, delayed callbacks,
// and a few device services.
class VLBehaviour : public Engine::Component {
public:
    // Registry slots, shared by every component; a destroyed object reads as empty.
    static Engine::Ref<Game> GAME;
    static Engine::Ref<DataManager> DATAMANAGER;
    static Engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static Engine::Ref<GameUtils::VLManager> VLMANAGER;
    static Engine::Ref<Player> PLAYER;
    static Engine::Ref<Cam> CAM;

    Game* game() const { return GAME.Get(); }
    DataManager* dataManager() const { return DATAMANAGER.Get(); }
    ResourcesManager* resourcesManager() const { return RESOURCESMANAGER.Get(); }
    GameUtils::VLManager* vlManager() const { return VLMANAGER.Get(); }
    Player* player() const { return PLAYER.Get(); }
    Cam* cam() const { return CAM.Get(); }

    bool isQuitting = false;

    // The registration step; overrides call it first.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    // Runs when the component is destroyed while the application is not quitting.
    virtual void OnDestroyNotQuitting() {}

    static bool IsInit();
    // Runs lambda once after delay seconds (real time when unscaleTIme); cancelled with this
    // component.
    void InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
    // The same sequence, built but not started.
    static Engine::Sequence _InvokeCallback(float delay, std::function<void()> lambda,
                                            bool unscaleTIme = false);

    static float ScreenScaleW();
    static float ScreenScaleH();

    // Opens the device's text entry and hands the confirmed text to action.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text = "",
                      int keyboardType = 0, bool autocorrection = true, bool multiline = false,
                      bool secure = false, bool alert = false, const std::string& textPlaceholder = "",
                      int characterLimit = 0);

    // Empties every slot (a fresh run; tests).
    static void ResetRegistry();

private:
    static void FillRegistry();
    std::function<void(const std::string&)> _keyboardAction;
};

} // namespace Velmora
