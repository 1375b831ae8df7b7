#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Node;
class Slider;
class Text;
class Toggle;
} // namespace Engine

namespace Velmora::GameUtils {

class LangSelector;
class SettingsDebugWindow;
class VLManager;

// The settings window over the game, made once from a template by the settings manager: sound
// and music rows (a switch coupled with a volume slider), vibration, the language list, the
// privacy form, credits and the version line, whose quick second tap opens the debug screen.
// It starts hidden; showing it always opens the main page.
class SettingsWindow : public Engine::Component {
    ENGINE_COMPONENT(SettingsWindow)
public:
    // Two taps on the version line closer than this (real seconds) open the debug screen.
    static constexpr float DEBUG_TAP_INTERVAL = 0.3f;
    // The canvas's width-or-height match on a landscape screen.
    static constexpr float LANDSCAPE_MATCH = 0.69f;

    Engine::Ref<Engine::Button> bClose;
    // The dark background behind the window.
    Engine::Ref<Engine::Button> bCloseBlackBG;
    Engine::Ref<Engine::Button> bDataPrivacy;
    // The main page, hidden while the language list is open.
    Engine::Ref<Engine::Node> buttonsParent;
    // Holds the sound, music, vibration and language controls.
    Engine::Ref<Engine::Node> panelBts;
    Engine::Ref<Engine::Node> soundEffectsParent;
    Engine::Ref<Engine::Toggle> bSoundEffect;
    Engine::Ref<Engine::Slider> sSoundEffect;
    Engine::Ref<Engine::Node> soundMusicParent;
    Engine::Ref<Engine::Toggle> bSoundMusic;
    Engine::Ref<Engine::Slider> sSoundMusic;
    Engine::Ref<Engine::Toggle> bVibration;
    Engine::Ref<Engine::Button> bLang;
    Engine::Ref<Engine::Image> iLang;
    // The language page; the first entry of langSelectors is the entry template placed in it.
    Engine::Ref<Engine::Node> langsContent;
    std::vector<Engine::Ref<LangSelector>> langSelectors;
    // Leaves the language page for the main page.
    Engine::Ref<Engine::Button> bLangsBack;
    // Entries of the language list, row by row, this many a row.
    int langColumns = 3;
    Engine::Ref<Engine::Text> tVersion;
    Engine::Ref<Engine::Button> bVersion;
    Engine::Ref<SettingsDebugWindow> debugWindow;

    void Fields(Engine::FieldIO& io) override;
    // Takes the root and hides the window as soon as it is made.
    void Awake() override;

    // Builds the window once (see the class comment).
    virtual void Init();
    // Opens the window on its main page.
    void Show();
    void Close();
    bool IsLanguagePageOpen() const;
    void ShowLanguagePage(bool show);
    // A tap on the version line at the given real time.
    void OnVersionTap(float unscaledTime);
    // Closes the topmost open part of the window (the debug screen's, then the language page,
    // then the window); false when the window is not open.
    bool Back();

    // "v1.0.0  sdk2.16.0", with " (sample)" when the player has an A/B sample.
    static std::string VersionLine(const std::string& appVersion, const std::string& sdkVersion,
                                   const std::string& sample);
    // The canvas match weight for a screen of that size.
    static float MatchFor(int width, int height);
    // Sets the window's canvas match weight for the screen as it is now.
    void FitScreen();

private:
    void InitLanguages();
    void InitSounds();

    float _versionLastClick = 0.0f;
    Engine::Ref<VLManager> vlManager;
};

} // namespace Velmora::GameUtils
