/*
 * Runs the settings window: Init wires its controls to the managers held by the root, and the
 * listeners then carry the player's changes straight back to those managers. Awake takes the root,
 * so it must run before Init, which hides the rows that the configuration or the language list
 * does not offer. The sound rows go through Couple, which ties a switch to its slider. Show,
 * Close, ShowLanguagePage and Back move between the main page, the language page and the hidden
 * state, which is kept in the nodes' active flags rather than in a separate variable.
 */
#include "GameUtils/Scripts/Settings/SettingsWindow.h"

#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/I18n/LangSelector.h"
#include "GameUtils/Scripts/Settings/AdsDebugBridge.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLConfig.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "GameUtils/Scripts/VibrationManager.h"

#include <algorithm>
#include <memory>

namespace Velmora::GameUtils {

namespace {

// A null node is skipped, so callers can pass controls that the layout leaves unassigned.
void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
template <class T> Engine::Node* NodeOf(const Engine::Ref<T>& ref) {
    return ref ? ref->GetNode() : nullptr;
}

// A row's switch and its volume slider (0 to 10, the stored volume times 10), kept in step:
// switching off stores volume 0 and switching on volume 1; a slider moved to 0 switches the
// row off and one moved up from 0 switches it on, keeping the volume the player chose.
void Couple(Engine::Toggle& toggle, Engine::Slider& slider, std::function<void(bool)> setSwitch,
            std::function<void(float)> setVolume) {
    // Both listeners outlive this call and hold copies of what they capture, so the flag is shared
    // through a pointer; a plain bool would give them separate values.
    auto fromSlider = std::make_shared<bool>(false);
    Engine::Ref<Engine::Slider> sliderRef(&slider);
    Engine::Ref<Engine::Toggle> toggleRef(&toggle);
    toggle.onValueChanged.AddListener([=](bool on) {
        setSwitch(on);
        // Moving the slider from 0 to 3 turns the switch on and so enters this listener; the flag
        // keeps it from pushing the slider on to 10, and volume 0.3 is stored. A tap on the switch
        // finds the flag clear and sends the slider to 10 or 0, whose own listener stores the
        // volume.
        if (!*fromSlider && sliderRef) sliderRef->SetValue(on ? 10.0f : 0.0f);
    });
    slider.onValueChanged.AddListener([=](float value) {
        if (toggleRef) {
            *fromSlider = true;
            toggleRef->SetIsOn(value != 0.0f);
            *fromSlider = false;
        }
        setVolume(value / 10.0f);
    });
}

} // namespace

// The root and the last tap time are left out: they are run-time state, set by Awake and
// OnVersionTap.
void SettingsWindow::Fields(Engine::FieldIO& io) {
    io("bClose", bClose);
    io("bCloseBlackBG", bCloseBlackBG);
    io("bDataPrivacy", bDataPrivacy);
    io("buttonsParent", buttonsParent);
    io("panelBts", panelBts);
    io("soundEffectsParent", soundEffectsParent);
    io("bSoundEffect", bSoundEffect);
    io("sSoundEffect", sSoundEffect);
    io("soundMusicParent", soundMusicParent);
    io("bSoundMusic", bSoundMusic);
    io("sSoundMusic", sSoundMusic);
    io("bVibration", bVibration);
    io("bLang", bLang);
    io("iLang", iLang);
    io("langsContent", langsContent);
    io("langSelectors", langSelectors);
    io("bLangsBack", bLangsBack);
    io("langColumns", langColumns);
    io("tVersion", tVersion);
    io("bVersion", bVersion);
    io("debugWindow", debugWindow);
}

void SettingsWindow::Awake() {
    vlManager = VLManager::VLMANAGER;
    GetNode()->SetActive(false);
}

// A 1920x1080 screen gives 0.69 and a 1080x1920 one gives 0; a square screen counts as portrait.
float SettingsWindow::MatchFor(int width, int height) {
    return width > height ? LANDSCAPE_MATCH : 0.0f;
}

std::string SettingsWindow::VersionLine(const std::string& appVersion, const std::string& sdkVersion,
                                        const std::string& sample) {
    std::string line = "v" + appVersion + "  sdk" + sdkVersion;
    if (!sample.empty()) line += " (" + sample + ")";
    return line;
}

void SettingsWindow::FitScreen() {
    if (auto* canvas = GetNode()->GetComponentInParent<Engine::Canvas>())
        canvas->matchWidthOrHeight = MatchFor(Engine::Screen::Width(), Engine::Screen::Height());
}

// Adds listeners without removing earlier ones, so a second call would make one tap act twice.
// Without a root the configuration is null, and the vibration, sound, music and language controls
// are hidden.
void SettingsWindow::Init() {
    FitScreen();
    VLManager* root = vlManager.Get();
    const VLConfig* config = root ? root->vlConfig.get() : nullptr;

    InitLanguages();

    for (Engine::Button* button : {bClose.Get(), bCloseBlackBG.Get()})
        if (button) button->AddListener([this] { Close(); });
    if (bDataPrivacy)
        bDataPrivacy->AddListener([this] {
            if (vlManager) AdsDebugBridge::DisplayGDPR(*vlManager);
        });

    const bool vibration = config && config->Vibration;
    SetActive(NodeOf(bVibration), vibration);
    if (vibration && bVibration && root && root->dataManager) {
        // The stored state is shown without notifying and before the listener is added, so
        // building the window neither writes the setting nor gives a tap.
        bVibration->SetIsOnWithoutNotify(root->dataManager->GetVibration());
        bVibration->onValueChanged.AddListener([this](bool on) {
            if (!vlManager) return;
            if (vlManager->dataManager) vlManager->dataManager->SetVibration(on);
            // Switching on gives one light tap; switched off, the tap is not felt.
            if (vlManager->vibrationManager) vlManager->vibrationManager->LightImpact(0.03f, "");
        });
    }

    InitSounds();

    if (tVersion) {
        std::string sample = root && root->abTestingManager ? root->abTestingManager->GetPlayerSample() : "";
        tVersion->text = VersionLine(Engine::ApplicationInfo::Version(), VLConfig::VERSION, sample);
    }
    if (bVersion) bVersion->AddListener([this] { OnVersionTap(Engine::Time::unscaledTime()); });

    // Must come after the language, vibration and sound steps, which decide what is shown.
    // ActiveSelf reads a control's own flag; the window is still hidden here from Awake, so a test
    // through its parents would find them all inactive.
    bool anyControl = false;
    for (Engine::Node* control :
         {soundEffectsParent.Get(), soundMusicParent.Get(), NodeOf(bVibration), NodeOf(bLang)})
        anyControl = anyControl || (control && control->ActiveSelf());
    SetActive(panelBts.Get(), anyControl);

    if (debugWindow) debugWindow->Init();
}

// With fewer than two languages there is nothing to choose, so the language button is hidden and
// no entries are built. Otherwise one entry is made per language, the default language taking the
// template itself and the others copies of it.
void SettingsWindow::InitLanguages() {
    VLManager* root = vlManager.Get();
    I18nManager* i18n = root ? root->i18nManager.Get() : nullptr;
    const std::vector<std::string> langs = i18n ? i18n->Languages() : std::vector<std::string>{};
    const bool offered = langs.size() > 1;
    SetActive(NodeOf(bLang), offered);
    LangSelector* entryTemplate = langSelectors.empty() ? nullptr : langSelectors.front().Get();
    if (!offered || !entryTemplate) return;

    if (iLang) iLang->sprite = i18n->GetCurrentSprite();
    if (bLang) bLang->AddListener([this] { ShowLanguagePage(true); });
    if (bLangsBack) bLangsBack->AddListener([this] { ShowLanguagePage(false); });
    // Runs after a choice, when the new language must already be current for the button to get the
    // right picture. The managers are looked up again because this call comes long after Init.
    auto onChoose = [this] {
        if (iLang && vlManager && vlManager->i18nManager)
            iLang->sprite = vlManager->i18nManager->GetCurrentSprite();
        ShowLanguagePage(false);
    };
    // Read before the loop, since the template itself moves when the default language is not first
    // in the list.
    glm::vec2 firstCell{0.0f}, cellSize{0.0f};
    if (auto* rect = entryTemplate->GetNode()->GetComponent<Engine::RectTransform>()) {
        firstCell = rect->anchoredPosition;
        cellSize = rect->sizeDelta;
    }
    bool templateUsed = false;
    for (size_t i = 0; i < langs.size(); ++i) {
        LangSelector* entry = nullptr;
        if (langs[i] == I18nManager::DEFAULT_LANGUAGE) {
            entry = entryTemplate;
            templateUsed = true;
        } else if (Engine::World* world = GetWorld()) {
            entry = world->Instantiate(*entryTemplate, langsContent.Get());
            if (entry) langSelectors.emplace_back(entry);
        }
        if (!entry) continue;
        // The template's own place is the first cell; the others follow it, row by row.
        if (auto* rect = entry->GetNode()->GetComponent<Engine::RectTransform>()) {
            const int columns = std::max(1, langColumns), index = static_cast<int>(i);
            // Cells follow the position in the language list, not the order of creation. With 3
            // columns, index 4 lands in column 1 of row 1: one cell width right of the first cell
            // and one cell height below it, as y falls down the page.
            rect->anchoredPosition = {firstCell.x + static_cast<float>(index % columns) * cellSize.x,
                                      firstCell.y - static_cast<float>(index / columns) * cellSize.y};
        }
        entry->Init(langs[i], onChoose);
    }
    // Without the default language in the list, the template stands for no language and would show
    // as a stray entry.
    if (!templateUsed) SetActive(entryTemplate->GetNode(), false);
}

// The configuration alone decides whether a row is shown; coupling it also needs the sound manager
// and both controls. Starting values are set without notifying, so a stored volume of 0.4 puts the
// slider at 4 and writes nothing back.
void SettingsWindow::InitSounds() {
    VLManager* root = vlManager.Get();
    const VLConfig* config = root ? root->vlConfig.get() : nullptr;
    SoundManager* sound = root ? root->soundManager.Get() : nullptr;

    const bool effects = config && config->SoundEffect;
    SetActive(soundEffectsParent.Get(), effects);
    if (effects && sound && bSoundEffect && sSoundEffect) {
        bSoundEffect->SetIsOnWithoutNotify(sound->AreEffectsEnabled());
        sSoundEffect->SetValueWithoutNotify(sound->GetEffectsVolume() * 10.0f);
        Engine::Ref<SoundManager> s(sound);
        Couple(
            *bSoundEffect, *sSoundEffect,
            [s](bool on) {
                if (s) s->EnableEffects(on);
            },
            [s](float volume) {
                if (s) s->SetEffectsVolume(volume);
            });
    }

    const bool music = config && config->SoundMusic;
    SetActive(soundMusicParent.Get(), music);
    if (music && sound && bSoundMusic && sSoundMusic) {
        bSoundMusic->SetIsOnWithoutNotify(sound->IsMusicEnabled());
        sSoundMusic->SetValueWithoutNotify(sound->GetMusicVolume() * 10.0f);
        Engine::Ref<SoundManager> s(sound);
        Couple(
            *bSoundMusic, *sSoundMusic,
            [s](bool on) {
                if (s) s->EnableMusic(on);
            },
            [s](float volume) {
                if (s) s->SetMusicVolume(volume);
            });
    }
}

void SettingsWindow::Show() {
    FitScreen(); // a desktop window may have turned since the window was made
    GetNode()->SetActive(true);
    // Close leaves the pages as they are, so a window closed on its language page would otherwise
    // reopen there.
    ShowLanguagePage(false);
}

void SettingsWindow::Close() {
    GetNode()->SetActive(false);
}

bool SettingsWindow::IsLanguagePageOpen() const {
    return langsContent && langsContent->ActiveSelf();
}

void SettingsWindow::ShowLanguagePage(bool show) {
    SetActive(buttonsParent.Get(), !show);
    SetActive(langsContent.Get(), show);
    // The mark is refreshed at each opening, as the current language may have changed since the
    // last one.
    if (show)
        for (const auto& entry : langSelectors)
            if (entry) entry->MarkCurrent();
}

// Taps at 10.0 and 10.2 seconds are 0.2 apart and open the debug screen; at 10.0 and 10.5 they do
// not, but the second tap becomes the start of a new pair.
void SettingsWindow::OnVersionTap(float unscaledTime) {
    if (unscaledTime - _versionLastClick < DEBUG_TAP_INTERVAL) SetActive(NodeOf(debugWindow), true);
    _versionLastClick = unscaledTime;
}

// Undoes one layer per call: with the language page open, the first call returns to the main page,
// the second hides the window and the third returns false, leaving the key press to the caller.
bool SettingsWindow::Back() {
    if (!GetNode()->ActiveInHierarchy()) return false;
    if (debugWindow && debugWindow->Back()) return true;
    if (IsLanguagePageOpen())
        ShowLanguagePage(false);
    else
        Close();
    return true;
}

} // namespace Velmora::GameUtils
