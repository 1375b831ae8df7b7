#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class Dropdown;
class InputField;
class Node;
class Text;
} // namespace Engine

namespace Velmora::GameUtils {

// The testers' screen behind the settings window's version line. Locked by a password (the
// game's identifier) until typed once; then it offers the advertising service's state, a forced
// A/B sample (which erases all saved data and quits), and debug buttons: two built-in ones and
// those the game adds through AddDirectCustomDebug / AddInputCustomDebug.
class SettingsDebugWindow : public Engine::Component {
    ENGINE_COMPONENT(SettingsDebugWindow)
public:
    // Gives the value the input page shows when it opens.
    using CurrentValueSetter = std::function<std::string()>;

    Engine::Ref<Engine::Node> pwdPopup;
    Engine::Ref<Engine::InputField> pwdInput;
    Engine::Ref<Engine::Button> bPwdCancel;
    Engine::Ref<Engine::Button> bPwdOk;

    Engine::Ref<Engine::Node> cheatsWindow;
    Engine::Ref<Engine::Button> bClose;
    // Copied for every debug button (its node stays hidden).
    Engine::Ref<Engine::Button> pfDebugButton;
    Engine::Ref<Engine::Node> cheatsContent;
    // Debug buttons, one under the other, this far apart (reference pixels).
    float buttonSpacing = 130.0f;
    Engine::Ref<Engine::Button> bMediationDebugger;
    Engine::Ref<Engine::Button> bChooseAB;

    // The advertising service's state, over the debug page.
    Engine::Ref<Engine::Node> mediationWindow;
    Engine::Ref<Engine::Text> tMediation;
    Engine::Ref<Engine::Button> bMediationClose;

    Engine::Ref<Engine::Node> abInputWindow;
    Engine::Ref<Engine::Dropdown> abDropdown;
    Engine::Ref<Engine::Button> bAbCancel;
    Engine::Ref<Engine::Button> bAbOk;

    Engine::Ref<Engine::Node> customInputWindow;
    Engine::Ref<Engine::InputField> customInput;
    Engine::Ref<Engine::Button> bInputCancel;
    Engine::Ref<Engine::Button> bInputOk;

    void Fields(Engine::FieldIO& io) override;
    // Each opening: the password page until unlocked, the debug page after; no page over it.
    void OnEnable() override { Reset(); }

    // Builds the screen once (the settings window calls it).
    void Init();

    // A debug button of the running tool kit's debug screen that calls onClick; null (logged)
    // when there is no such screen.
    static Engine::Button* AddDirectCustomDebug(const std::string& buttonTitle,
                                                std::function<void()> onClick);
    // A debug button that opens the input page filled with currentValue() (empty without one)
    // and calls onValidate with the typed text on OK.
    static Engine::Button* AddInputCustomDebug(const std::string& buttonTitle,
                                               std::function<void(const std::string&)> onValidate,
                                               CurrentValueSetter currentValue = nullptr);

    void Reset();
    bool IsPasswordValid() const;
    Engine::Button* CreateButton(const std::string& buttonTitle);
    void SetupCustomWindow(Engine::Button& button, std::function<void(const std::string&)> onValidate,
                           CurrentValueSetter currentValue);
    // Closes the page open over the debug page, else the screen; false when it is not open.
    bool Back();

    // The text as a finite decimal number; nullopt for anything else.
    static std::optional<float> ParseNumber(const std::string& text);
    static std::string FormatNumber(float value);

private:
    static SettingsDebugWindow* Running();
    void InitPasswordWindow();
    void InitABWindow();
    void InitCustomInputWindow();
    void CheckPassword();

    std::function<void(const std::string&)> _currentInputAction;
    int _buttonCount = 0;
};

} // namespace Velmora::GameUtils
