/*
 * Drives the shipped settings window inside a running tool kit, as a player would: pressing
 * buttons, moving sliders, choosing a language, going back. After each action the tests compare
 * what the controls show with what the player data holds, and some restart the tool kit to see
 * that the stored values come back. Open starts the tool kit, lets one frame run and shows the
 * window; tests that need stored values or a screen size in place first call Start themselves.
 * Haptics, screen size and time scale are static, so they are reset after use.
 */
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "Engine/Device/ApplicationInfo.h"
#include "Engine/Device/Haptics.h"
#include "Engine/Device/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/I18n/LangSelector.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"
#include "Tests/Support/CountingHaptics.h"

namespace {

using Velmora::GameUtils::I18nManager;
using Velmora::GameUtils::SettingsWindow;
using Velmora::GameUtils::VLDataManager;

// The running tool kit with its shipped settings window, opened.
class SettingsWindowTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        Engine::Haptics::SetCurrent(&haptics);
    }
    void TearDown() override {
        Engine::Haptics::SetCurrent(nullptr);
        Engine::Screen::SetSize(540, 1170);
        ToolkitFixture::TearDown();
    }
    void Open() {
        Start();
        harness->Frames(1);
        Window().Show();
        harness->Frames(1);
    }
    SettingsWindow& Window() { return *Root().settingManager->settingsWindow; }
    VLDataManager& Data() { return *Root().dataManager; }
    // A missing node or text component gives a marker with its path instead of a crash, so a
    // failed comparison names the place that was not found.
    static std::string TextOf(Engine::Node* node, const std::string& path) {
        Engine::Node* n = node->Find(path);
        auto* t = n ? n->GetComponent<Engine::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }

    Testing::CountingHaptics haptics;
};

// Each row's switch and slider, and what the player data holds after each move.
struct RowCase {
    // Also serves as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool music;
    float startVolume;
    bool startSwitch;
    enum Move { ToggleOff, ToggleOn, Slide } move;
    // Read only when the move is Slide; the toggle cases leave it at 0. It is on the slider's
    // scale of 0 to 10, while volumes run from 0 to 1.
    float slideTo;
    bool toggle;
    float slider;
    bool storedSwitch;
    float storedVolume;
};

class SettingsRowTest : public SettingsWindowTest, public ::testing::WithParamInterface<RowCase> {};

// Stores the starting values, restarts so the window picks them up, makes one move, and then
// compares the switch, the slider and both stored values with the row of the table.
TEST_P(SettingsRowTest, SwitchAndSliderStayCoupled) {
    const RowCase& c = GetParam();
    Start();
    if (c.music) {
        Data().SetSoundMusic(c.startSwitch);
        Data().SetSoundMusicVolume(c.startVolume);
    } else {
        Data().SetSoundEffect(c.startSwitch);
        Data().SetSoundEffectVolume(c.startVolume);
    }
    Restart(); // the window reads the stored values when it is made
    harness->Frames(1);
    Window().Show();
    harness->Frames(1);
    Engine::Toggle& toggle = c.music ? *Window().bSoundMusic : *Window().bSoundEffect;
    Engine::Slider& slider = c.music ? *Window().sSoundMusic : *Window().sSoundEffect;
    // The slider shows ten times the stored volume: 0.6 puts it at 6.
    EXPECT_FLOAT_EQ(slider.Value(), c.startVolume * 10);
    switch (c.move) {
    case RowCase::ToggleOff:
    case RowCase::ToggleOn:
        // The press flips the switch, so the case only makes sense from the opposite state: on
        // before ToggleOff, off before ToggleOn.
        ASSERT_EQ(toggle.IsOn(), c.move == RowCase::ToggleOff);
        toggle.GetButton()->Press();
        break;
    case RowCase::Slide:
        slider.SetValue(c.slideTo);
        break;
    }
    EXPECT_EQ(toggle.IsOn(), c.toggle);
    EXPECT_FLOAT_EQ(slider.Value(), c.slider);
    if (c.music) {
        EXPECT_EQ(Data().GetSoundMusic(), c.storedSwitch);
        EXPECT_FLOAT_EQ(Data().GetSoundMusicVolume(), c.storedVolume);
    } else {
        // Read straight from the store with true as the default, so a case that expects false
        // passes only if false was really written.
        EXPECT_EQ(Velmora::ADataManager::GetBool(VLDataManager::SOUNDEFFECT, true), c.storedSwitch);
        EXPECT_FLOAT_EQ(Data().GetSoundEffectVolume(), c.storedVolume);
    }
    // The check mark of the inverted toggle (the red slash) shows exactly while the row is off.
    Engine::Image* mark = toggle.graphic.Get();
    ASSERT_TRUE(mark);
    // The mark stays enabled in both states; it is hidden by an alpha of 0, not by being disabled.
    EXPECT_TRUE(mark->Enabled());
    EXPECT_FLOAT_EQ(mark->color.a, c.toggle ? 0.0f : 1.0f);
}

// The rows fix the coupling. Switching off moves the slider and the volume to 0, and switching on
// moves them to 10 and 1. Sliding up from 0 turns the switch on, and sliding to 0 turns it off.
// Positions between whole steps are kept: 4.5 is stored as 0.45.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsRowTest,
    ::testing::Values(
        RowCase{"EffectsSwitchedOff", false, 0.6f, true, RowCase::ToggleOff, 0, false, 0, false, 0},
        RowCase{"EffectsSwitchedOnAgain", false, 0.0f, false, RowCase::ToggleOn, 0, true, 10, true, 1},
        RowCase{"EffectsSlidFromZeroToThree", false, 0.0f, false, RowCase::Slide, 3, true, 3, true, 0.3f},
        RowCase{"EffectsSlidToZero", false, 0.7f, true, RowCase::Slide, 0, false, 0, false, 0},
        RowCase{"MusicSwitchedOff", true, 1.0f, true, RowCase::ToggleOff, 0, false, 0, false, 0},
        RowCase{"MusicSwitchedOnAgain", true, 0.0f, false, RowCase::ToggleOn, 0, true, 10, true, 1},
        RowCase{"MusicSlidFromZeroToThree", true, 0.0f, false, RowCase::Slide, 3, true, 3, true, 0.3f},
        RowCase{"MusicSlidWhileOn", true, 1.0f, true, RowCase::Slide, 4.5f, true, 4.5f, true, 0.45f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowTest, StartValuesStoreNothingAndSettingsOutliveARestart) {
    Open();
    // Filling the controls with their start values must not count as a change by the player, or
    // merely opening the window would write these keys.
    EXPECT_FALSE(Velmora::ADataManager::HasKey(VLDataManager::SOUNDEFFECT_VOLUME));
    EXPECT_FALSE(Velmora::ADataManager::HasKey(VLDataManager::VIBRATION));
    Window().sSoundEffect->SetValue(4);
    Window().bVibration->GetButton()->Press();
    // The new run makes a new window, so the values below can come only from the store.
    Restart();
    harness->Frames(1);
    Window().Show();
    harness->Frames(1);
    EXPECT_FLOAT_EQ(Window().sSoundEffect->Value(), 4);
    EXPECT_TRUE(Window().bSoundEffect->IsOn());
    EXPECT_FALSE(Window().bVibration->IsOn());
    // Full alpha means the slash is shown, as the vibration is off.
    EXPECT_FLOAT_EQ(Window().bVibration->graphic->color.a, 1.0f);
}

TEST_F(SettingsWindowTest, SwitchingVibrationOnGivesOneLightTapAndOffNone) {
    Open();
    Engine::Toggle& vibration = *Window().bVibration;
    // Vibration is on by default, so the first press below switches it off.
    ASSERT_TRUE(vibration.IsOn());
    vibration.GetButton()->Press();
    EXPECT_FALSE(Data().GetVibration());
    EXPECT_TRUE(haptics.played.empty());
    harness->Frames(3);
    vibration.GetButton()->Press();
    EXPECT_TRUE(Data().GetVibration());
    // The whole list is compared, so a second tap, or one given on switching off, would fail here.
    EXPECT_EQ(haptics.played, std::vector<std::string>{"LightImpact"});
}

TEST_F(SettingsWindowTest, TheLanguageListChangesEveryTextAtOnceAndReturnsToTheMainPage) {
    Open();
    Engine::Node* window = Window().GetNode();
    EXPECT_EQ(TextOf(window, "Window/Title"), "Settings");
    ASSERT_TRUE(Window().bLang->GetNode()->ActiveSelf());
    int changes = 0;
    // Counts the change notifications, so that choosing a language can be checked to announce
    // itself exactly once.
    Root().i18nManager->onChange.AddListener([&] { ++changes; });
    Window().bLang->Press();
    EXPECT_TRUE(Window().IsLanguagePageOpen());
    EXPECT_FALSE(Window().buttonsParent->ActiveSelf());
    // One entry per table, the English one being the template itself.
    ASSERT_EQ(Window().langSelectors.size(), Root().i18nManager->Languages().size());
    Velmora::GameUtils::LangSelector* french = nullptr;
    for (auto& entry : Window().langSelectors)
        if (entry->Lang() == "FR") french = entry.Get();
    ASSERT_TRUE(french);
    EXPECT_EQ(french->tName->text, "Français");
    EXPECT_TRUE(french->icon->sprite);
    // One press does everything checked below: it stores the language, announces the change,
    // rewrites the texts and closes the language page, with no frame in between.
    french->bLang->Press();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Data().GetLanguage(), "FR");
    EXPECT_FALSE(Window().IsLanguagePageOpen());
    EXPECT_EQ(TextOf(window, "Window/Title"), "Paramètres");
    EXPECT_EQ(TextOf(window, "Window/buttonsParent/panelBts/SoundMusic/Label"), "Musique");
    EXPECT_EQ(TextOf(window, "Window/buttonsParent/bDataPrivacy/Label"), "Confidentialité");
    EXPECT_EQ(Window().iLang->sprite, Root().i18nManager->GetLangSprite("FR"));
    // Opened again, the list marks the language now in use, and only it.
    Window().bLang->Press();
    // ActiveInHierarchy also needs every parent to be active, so the marks can be checked only
    // while the list is open.
    for (auto& entry : Window().langSelectors) {
        ASSERT_TRUE(entry->current) << entry->Lang();
        EXPECT_EQ(entry->current->ActiveInHierarchy(), entry->Lang() == "FR") << entry->Lang();
    }
}

TEST_F(SettingsWindowTest, VersionLineNamesAppToolKitAndSample) {
    // An empty sample leaves out the brackets altogether.
    EXPECT_EQ(SettingsWindow::VersionLine("1.0.0", "2.16.0", ""), "v1.0.0  sdk2.16.0");
    EXPECT_EQ(SettingsWindow::VersionLine("1.0.0", "2.16.0", "3-fast"), "v1.0.0  sdk2.16.0 (3-fast)");
    // Version 3 and the forced sample "fast" together give the "3-fast" in the line. They are set
    // before Open so that the window is made with them.
    config["ABVersion"] = 3;
    config["ABSamples"] = {"fast"};
    config["ABForcedSample"] = "fast";
    Velmora::GameUtils::VLManager::OverrideTestBuild(true); // a forced sample is a development build's
    Open();
    EXPECT_EQ(Window().tVersion->text, "v" + Engine::ApplicationInfo::Version() + "  sdk2.16.0 (3-fast)");
}

TEST_F(SettingsWindowTest, TwoQuickTapsOnTheVersionLineOpenTheDebugScreen) {
    struct Case {
        float gap;
        bool opens;
    };
    // The two gaps lie on either side of the limit: a second tap after 0.25 seconds still counts
    // as a pair, one after 0.35 does not.
    for (Case c : {Case{0.25f, true}, Case{0.35f, false}}) {
        Open();
        Engine::Node* debug = Window().debugWindow->GetNode();
        // Some time passes first, so that the single press below is judged well away from the
        // start of the run.
        harness->Seconds(2.0);
        Window().bVersion->Press();
        EXPECT_FALSE(debug->ActiveSelf());
        // Real time counts, whatever the game's time scale.
        Engine::Time::SetTimeScale(0);
        harness->Seconds(c.gap);
        Window().bVersion->Press();
        EXPECT_EQ(debug->ActiveSelf(), c.opens) << c.gap;
        // The time scale outlives the run, so it is restored before the next pass opens a new
        // window.
        Engine::Time::SetTimeScale(1);
        Stop();
    }
}

TEST_F(SettingsWindowTest, TheCanvasScalesByHeightOnlyOnALandscapeScreen) {
    struct Case {
        int w, h;
        float match;
    };
    // Only a width greater than the height gives 0.69; the square screen is treated like an
    // upright one and gives 0.
    for (Case c : {Case{1920, 1080, 0.69f}, Case{1080, 1080, 0.0f}, Case{1080, 1920, 0.0f}}) {
        // The size is set before Start because the canvas is already fitted when the window is
        // made, before anyone shows it.
        Engine::Screen::SetSize(c.w, c.h);
        Start();
        EXPECT_FLOAT_EQ(Window().GetNode()->GetComponent<Engine::Canvas>()->matchWidthOrHeight, c.match)
            << c.w << "x" << c.h;
        // A desktop window turned after start is fitted again when the window opens.
        Engine::Screen::SetSize(c.h, c.w);
        // Width and height are swapped now: the 1920 by 1080 case becomes upright and must drop
        // from 0.69 to 0, and the 1080 by 1920 case goes the other way.
        Window().Show();
        EXPECT_FLOAT_EQ(Window().GetNode()->GetComponent<Engine::Canvas>()->matchWidthOrHeight,
                        SettingsWindow::MatchFor(c.h, c.w));
        Stop();
    }
}

TEST_F(SettingsWindowTest, TheControlPanelHidesWhenTheConfigurationOffersNoControl) {
    // Each control hides on its own when its entry is off. The panel around them stays as long as
    // something in it can still be used.
    config["Vibration"] = false;
    config["SoundEffect"] = false;
    config["SoundMusic"] = true;
    Open();
    EXPECT_FALSE(Window().soundEffectsParent->ActiveSelf());
    EXPECT_FALSE(Window().bVibration->GetNode()->ActiveSelf());
    EXPECT_TRUE(Window().panelBts->ActiveSelf()); // music and the language button remain
}

TEST_F(SettingsWindowTest, BackClosesTheTopmostPageFirst) {
    Open();
    SettingsWindow& w = Window();
    auto* debug = w.debugWindow.Get();
    // Opens all the layers at once: the language page, the debug screen over it, and the debug
    // screen's input window on top. The last two are activated directly, without going through the
    // taps that normally lead there.
    w.bLang->Press();
    debug->GetNode()->SetActive(true);
    debug->customInputWindow->SetActive(true);
    // Each call closes exactly one layer and returns true, so the checks after it also make sure
    // that the layer beneath is still open.
    ASSERT_TRUE(w.Back());
    EXPECT_FALSE(debug->customInputWindow->ActiveSelf());
    EXPECT_TRUE(debug->GetNode()->ActiveSelf());
    ASSERT_TRUE(w.Back());
    EXPECT_FALSE(debug->GetNode()->ActiveSelf());
    EXPECT_TRUE(w.IsLanguagePageOpen());
    ASSERT_TRUE(w.Back());
    EXPECT_FALSE(w.IsLanguagePageOpen());
    EXPECT_TRUE(w.GetNode()->ActiveSelf());
    ASSERT_TRUE(w.Back());
    EXPECT_FALSE(w.GetNode()->ActiveSelf());
    // With the window itself closed there is nothing left to close, and Back tells its caller so
    // by returning false.
    EXPECT_FALSE(w.Back());
}

} // namespace
