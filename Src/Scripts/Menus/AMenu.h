#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <functional>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Velmora {

// A full screen: shown and hidden only through these two calls. The helpers are what the
// screens' buttons share: the advertisements between screens and the collection panel.
class AMenu : public VLBehaviour {
public:
    // Activates the screen's node.
    virtual void Display();
    // Deactivates it.
    virtual void Hide();

    // The device's back key on the game's screens: closes the topmost window (the team screen,
    // a kind's card in the collection, then the collection, the legendary choice), else does
    // what the screen's own button does (the game screen's back, the win and lose screens' one
    // button). False when it did nothing (the home screen with nothing open).
    static bool Back();

protected:
    // An interstitial (delay -1, not ignoring the pacing), then then.
    static void AfterInterstitial(std::function<void()> then);
    // A rewarded advertisement; then gets whether the reward was earned.
    static void AfterRewarded(std::function<void(bool)> then);
    // Opens the collection panel if it is closed and closes it if it is open; the close button
    // flips by its own visibility.
    static void ToggleDex(Engine::Button* bCloseDex);
    // Closes the collection panel and hides the close button.
    static void CloseDex(Engine::Button* bCloseDex);
    // Closes the collection panel and hides the game screen's close button (the end screens).
    static void CloseDexOfGame();
    // An interstitial, then the home state (the end screens' buttons).
    static void HomeAfterInterstitial();
    static void SetShown(Engine::Button* button, bool shown);
    // "Level N" for the stored level, in the current language.
    static void ShowLevel(Engine::Text* text);
    // Shows the level on text again whenever the language changes.
    void FollowLanguage(Engine::Text* text);
    void OnDestroyNotQuitting() override;

private:
    Engine::Ref<Engine::Text> _levelText;
    int _languageListener = 0;
};

} // namespace Velmora
