/*
 * Drives a debug screen that opens behind a password and offers buttons for trying out settings
 * while the game runs. Init attaches the listeners and adds the built-in buttons; Reset puts the
 * screen in its starting state, on the password popup or, once unlocked, on the cheats page.
 * CreateButton and SetupCustomWindow are the shared building blocks, used by the built-in buttons
 * and by the static Add functions. The single custom input page serves many buttons, with
 * _currentInputAction holding what the OK button has to run for the one pressed last.
 */
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"

#include "Engine/FieldIO.h"
#include "Engine/FloatText.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Settings/AdsDebugBridge.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <cmath>

namespace Velmora::GameUtils {

namespace {
void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
// An unset reference is skipped, so a layout may leave out a button without breaking Init.
template <class T> void OnPress(const Engine::Ref<T>& button, std::function<void()> action) {
    if (button) button->AddListener(std::move(action));
}
} // namespace

void SettingsDebugWindow::Fields(Engine::FieldIO& io) {
    io("pwdPopup", pwdPopup);
    io("pwdInput", pwdInput);
    io("bPwdCancel", bPwdCancel);
    io("bPwdOk", bPwdOk);
    io("cheatsWindow", cheatsWindow);
    io("bClose", bClose);
    io("pfDebugButton", pfDebugButton);
    io("cheatsContent", cheatsContent);
    io("buttonSpacing", buttonSpacing);
    io("bMediationDebugger", bMediationDebugger);
    io("bChooseAB", bChooseAB);
    io("mediationWindow", mediationWindow);
    io("tMediation", tMediation);
    io("bMediationClose", bMediationClose);
    io("abInputWindow", abInputWindow);
    io("abDropdown", abDropdown);
    io("bAbCancel", bAbCancel);
    io("bAbOk", bAbOk);
    io("customInputWindow", customInputWindow);
    io("customInput", customInput);
    io("bInputCancel", bInputCancel);
    io("bInputOk", bInputOk);
}

// Blanks and tabs at the ends and one leading plus are dropped before parsing: " +1.5 " ends up
// with begin 2 and end 4, so the three characters "1.5" are read. Text with nothing but blanks
// gives no value.
std::optional<float> SettingsDebugWindow::ParseNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    if (text[begin] == '+') ++begin;
    std::optional<float> value =
        Engine::FloatText::ParseFixed(std::string_view(text).substr(begin, end + 1 - begin));
    // Infinity and NaN are refused here, so they cannot reach the time scale or the interstitial
    // delay.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string SettingsDebugWindow::FormatNumber(float value) {
    return Engine::FloatText::Shortest(value);
}

// Has to run once: a second call would attach the listeners again and add another pair of buttons.
void SettingsDebugWindow::Init() {
    Engine::Ref<Engine::Node> self(GetNode());
    OnPress(bClose, [self] { SetActive(self.Get(), false); });
    InitPasswordWindow();
    OnPress(bMediationDebugger, [this] {
        if (tMediation && VLManager::VLMANAGER)
            tMediation->text = AdsDebugBridge::MediationState(*VLManager::VLMANAGER);
        SetActive(mediationWindow.Get(), true);
    });
    OnPress(bMediationClose, [this] { SetActive(mediationWindow.Get(), false); });
    InitABWindow();
    InitCustomInputWindow();

    if (Engine::Button* b = CreateButton("Change Interstitial Delay"))
        SetupCustomWindow(
            *b,
            [](const std::string& text) {
                // Text that is not a number leaves the delay as it was. A negative number is
                // passed on too and, by the bridge's rule, brings the configured interval back.
                if (auto value = ParseNumber(text); value && VLManager::VLMANAGER)
                    AdsDebugBridge::SetInterstitialDelayOverride(*VLManager::VLMANAGER, *value);
            },
            [] {
                return VLManager::VLMANAGER
                           ? FormatNumber(AdsDebugBridge::InterstitialDelay(*VLManager::VLMANAGER))
                           : std::string();
            });
    if (Engine::Button* b = CreateButton("Change Timescale"))
        SetupCustomWindow(
            *b,
            [](const std::string& text) {
                if (auto value = ParseNumber(text)) Engine::Time::SetTimeScale(*value);
            },
            [] { return FormatNumber(Engine::Time::timeScale()); });
}

void SettingsDebugWindow::InitPasswordWindow() {
    Engine::Ref<Engine::Node> self(GetNode());
    OnPress(bPwdCancel, [self] { SetActive(self.Get(), false); });
    if (pwdInput)
        pwdInput->onValueChanged.AddListener([this](const std::string&) {
            if (pwdInput && pwdInput->textComponent)
                pwdInput->textComponent->color = Engine::Color{0, 0, 0, 1};
        });
    OnPress(bPwdOk, [this] { CheckPassword(); });
}

bool SettingsDebugWindow::IsPasswordValid() const {
    VLManager* root = VLManager::VLMANAGER.Get();
    if (!root || !root->vlConfig || !pwdInput) return false;
    // An unset identifier must not leave the screen open to an empty entry.
    const std::string& password = root->vlConfig->gameVlId;
    return !password.empty() && pwdInput->GetText() == password;
}

void SettingsDebugWindow::CheckPassword() {
    if (IsPasswordValid()) {
        // Stored through the data manager so that a later Reset finds the screen unlocked and
        // skips the password.
        if (VLManager::VLMANAGER && VLManager::VLMANAGER->dataManager)
            VLManager::VLMANAGER->dataManager->SetDebugWindowOpened(true);
        SetActive(pwdPopup.Get(), false);
        SetActive(cheatsWindow.Get(), true);
    } else if (pwdInput && pwdInput->textComponent) {
        pwdInput->textComponent->color = Engine::Color{1, 0, 0, 1};
    }
}

void SettingsDebugWindow::InitABWindow() {
    VLManager* root = VLManager::VLMANAGER.Get();
    const VLConfig* config = root ? root->vlConfig.get() : nullptr;
    if (!config || config->ABSamples.empty()) {
        // With no samples to choose from, the button is made non-interactive and the listeners
        // below are not attached.
        if (bChooseAB) bChooseAB->interactable = false;
        return;
    }
    if (abDropdown) {
        // The "control" entry comes first, ahead of the configured samples: two samples "a" and
        // "b" give the list control, a, b.
        std::vector<std::string> options{"control"};
        options.insert(options.end(), config->ABSamples.begin(), config->ABSamples.end());
        abDropdown->ClearOptions();
        abDropdown->AddOptions(options);
    }
    OnPress(bChooseAB, [this] { SetActive(abInputWindow.Get(), true); });
    OnPress(bAbCancel, [this] { SetActive(abInputWindow.Get(), false); });
    OnPress(bAbOk, [this] {
        VLManager* r = VLManager::VLMANAGER.Get();
        if (!r || !abDropdown) return;
        const std::string chosen = abDropdown->SelectedText();
        // The order matters: the erase comes before the new sample is stored, because it would
        // wipe it otherwise, and the forced save comes last so that the sample is written before
        // the game quits.
        ADataManager::DeleteAll(true);
        if (r->abTestingManager && r->dataManager)
            r->dataManager->SetPlayerSample(r->abTestingManager->ConvertSample(chosen, false));
        ADataManager::ForceSave();
        Engine::Log::Info("[GameUtils] debug screen: saved data erased, sample " + chosen +
                          " chosen; quitting");
        if (Engine::World* world = GetWorld()) world->Quit();
    });
}

void SettingsDebugWindow::InitCustomInputWindow() {
    OnPress(bInputCancel, [this] { SetActive(customInputWindow.Get(), false); });
    OnPress(bInputOk, [this] {
        // The action is empty until a button set up by SetupCustomWindow has been pressed; the
        // page closes in either case.
        if (_currentInputAction && customInput) _currentInputAction(customInput->GetText());
        SetActive(customInputWindow.Get(), false);
    });
}

void SettingsDebugWindow::Reset() {
    VLManager* root = VLManager::VLMANAGER.Get();
    const bool unlocked = root && root->dataManager && root->dataManager->GetDebugWindowOpened();
    SetActive(pwdPopup.Get(), !unlocked);
    SetActive(cheatsWindow.Get(), unlocked);
    SetActive(abInputWindow.Get(), false);
    SetActive(customInputWindow.Get(), false);
    SetActive(mediationWindow.Get(), false);
}

Engine::Button* SettingsDebugWindow::CreateButton(const std::string& buttonTitle) {
    Engine::World* world = GetWorld();
    if (!pfDebugButton || !cheatsContent || !world) {
        Engine::Log::Error("[GameUtils] debug screen: no button template for \"" + buttonTitle + "\"");
        return nullptr;
    }
    Engine::Button* button = world->Instantiate(*pfDebugButton, cheatsContent.Get());
    if (!button) return nullptr;
    // Listeners copied with the template are dropped, so the button runs only what the caller
    // adds.
    button->RemoveAllListeners();
    Engine::Node* node = button->GetNode();
    node->SetName("Debug " + buttonTitle);
    if (auto* rect = node->GetComponent<Engine::RectTransform>()) {
        const auto* origin = pfDebugButton->GetNode()->GetComponent<Engine::RectTransform>();
        // Buttons stack downwards from the template's own position: with a spacing of 80, the
        // first sits on it and the third, at _buttonCount 2, sits 160 lower.
        if (origin)
            rect->anchoredPosition = origin->anchoredPosition - glm::vec2(0, buttonSpacing * _buttonCount);
    }
    ++_buttonCount;
    if (auto* title = node->GetComponentInChildren<Engine::Text>(true)) title->text = buttonTitle;
    node->SetActive(true);
    return button;
}

// Makes a press open the input page, filled with the value current at that moment, since
// currentValue is called on each press and not once at setup. onValidate is copied, not moved,
// into _currentInputAction, so the button works again on the next press.
void SettingsDebugWindow::SetupCustomWindow(Engine::Button& button,
                                            std::function<void(const std::string&)> onValidate,
                                            CurrentValueSetter currentValue) {
    button.AddListener([this, onValidate = std::move(onValidate), currentValue = std::move(currentValue)] {
        SetActive(customInputWindow.Get(), true);
        if (customInput) customInput->SetText(currentValue ? currentValue() : std::string());
        _currentInputAction = onValidate;
    });
}

// Each link may be null, and the chain is complete only after SettingManager has made its window
// in Awake; the static Add functions return null before that.
SettingsDebugWindow* SettingsDebugWindow::Running() {
    VLManager* root = VLManager::VLMANAGER.Get();
    SettingManager* settings = root ? root->settingManager.Get() : nullptr;
    SettingsWindow* window = settings ? settings->settingsWindow.Get() : nullptr;
    return window ? window->debugWindow.Get() : nullptr;
}

Engine::Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& buttonTitle,
                                                          std::function<void()> onClick) {
    SettingsDebugWindow* screen = Running();
    if (!screen) {
        Engine::Log::Warning("[GameUtils] no debug screen for the button \"" + buttonTitle + "\"");
        return nullptr;
    }
    Engine::Button* button = screen->CreateButton(buttonTitle);
    if (button && onClick) button->AddListener(std::move(onClick));
    return button;
}

Engine::Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& buttonTitle,
                                                         std::function<void(const std::string&)> onValidate,
                                                         CurrentValueSetter currentValue) {
    SettingsDebugWindow* screen = Running();
    if (!screen) {
        Engine::Log::Warning("[GameUtils] no debug screen for the button \"" + buttonTitle + "\"");
        return nullptr;
    }
    Engine::Button* button = screen->CreateButton(buttonTitle);
    // The value getter may be empty, in which case the input page opens with a blank field.
    if (button) screen->SetupCustomWindow(*button, std::move(onValidate), std::move(currentValue));
    return button;
}

// Takes one step back per call and returns false only when the screen is not showing. With the
// input page open, the first call closes that page, the second hides the whole screen and the
// third returns false. The password popup is not in the list, so stepping back from it hides the
// screen.
bool SettingsDebugWindow::Back() {
    if (!GetNode()->ActiveInHierarchy()) return false;
    for (Engine::Node* page : {mediationWindow.Get(), abInputWindow.Get(), customInputWindow.Get()}) {
        if (page && page->ActiveSelf()) {
            page->SetActive(false);
            return true;
        }
    }
    GetNode()->SetActive(false);
    return true;
}

} // namespace Velmora::GameUtils
