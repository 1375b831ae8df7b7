/*
 * Drives the debug screen of a running tool kit through its own widgets: text is set, buttons are
 * pressed, and the outcome is read from which windows are active, from the data manager and from
 * the engine's time scale. The cases go from the password gate to the sample choice, the input
 * buttons and the mediation text. Configuration changes must come before the run starts, because
 * starting is what writes them to disk. The unlock and the chosen sample are stored data, so they
 * are checked across a restart. The last test calls the number parser alone, without a world.
 */
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/ABTestingManager.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

namespace {

using Velmora::ADataManager;
using Velmora::GameUtils::SettingsDebugWindow;

// The running tool kit's debug screen, opened from the settings window.
class SettingsDebugWindowTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        config["gameVlId"] = "Dino-42";
    }
    void Open() {
        // A test that has to store something before the window opens starts the run itself, and
        // that run is kept. The same holds after Restart().
        if (!harness) Start();
        // The root's before-first-frame steps run in this frame, so the window is shown only
        // afterwards.
        harness->Frames(1);
        auto& window = *Root().settingManager->settingsWindow;
        window.Show();
        window.debugWindow->GetNode()->SetActive(true);
        harness->Frames(1);
    }
    SettingsDebugWindow& Debug() { return *Root().settingManager->settingsWindow->debugWindow; }
    void Type(const std::string& text) { Debug().pwdInput->SetText(text); }
    Engine::Color TypedColour() { return Debug().pwdInput->textComponent->color; }
    // The debug buttons in the order they were added.
    std::vector<std::string> ButtonTitles() {
        std::vector<std::string> titles;
        for (size_t i = 0; i < Debug().cheatsContent->ChildCount(); ++i) {
            Engine::Node* child = Debug().cheatsContent->Child(i);
            // The button template is a child of the same content node. Without this skip its title
            // would appear among the real buttons.
            if (child == Debug().pfDebugButton->GetNode()) continue;
            titles.push_back(child->GetComponentInChildren<Engine::Text>(true)->text);
        }
        return titles;
    }
    Engine::Button* ButtonTitled(const std::string& title) {
        // The lookup relies on each button's node being named "Debug " plus its title, such as
        // "Debug Direct" for "Direct". An unknown title gives null.
        Engine::Node* n = Debug().cheatsContent->Find("Debug " + title);
        return n ? n->GetComponent<Engine::Button>() : nullptr;
    }
};

TEST_F(SettingsDebugWindowTest, ThePasswordIsTheGameIdentifierAndUnlocksForGood) {
    Open();
    EXPECT_TRUE(Debug().pwdPopup->ActiveSelf());
    EXPECT_FALSE(Debug().cheatsWindow->ActiveSelf());
    const Engine::Color red{1, 0, 0, 1}, black{0, 0, 0, 1};
    // These entries differ from the identifier by case, by a trailing space and by being empty, so
    // the comparison has to be exact, without trimming or case folding.
    for (const char* wrong : {"dino-42", "Dino-42 ", ""}) {
        Type(wrong);
        Debug().bPwdOk->Press();
        EXPECT_EQ(TypedColour(), red) << wrong;
        EXPECT_TRUE(Debug().pwdPopup->ActiveSelf());
        // The added character makes the text differ from the refused entry, even when that was
        // empty, so the field really changes.
        Type(std::string(wrong) + "x");
        EXPECT_EQ(TypedColour(), black) << "typing again turns the text black";
    }
    EXPECT_FALSE(Root().dataManager->GetDebugWindowOpened());
    Type("Dino-42");
    Debug().bPwdOk->Press();
    EXPECT_FALSE(Debug().pwdPopup->ActiveSelf());
    EXPECT_TRUE(Debug().cheatsWindow->ActiveSelf());
    EXPECT_TRUE(Root().dataManager->GetDebugWindowOpened());
    // The new run shares only the data folder with the old one, so an open gate here can come only
    // from the stored unlock.
    Restart();
    Open();
    EXPECT_FALSE(Debug().pwdPopup->ActiveSelf());
    EXPECT_TRUE(Debug().cheatsWindow->ActiveSelf());
}

TEST_F(SettingsDebugWindowTest, AnUnsetIdentifierLetsNoEntryIn) {
    config["gameVlId"] = "";
    Open();
    Type("");
    Debug().bPwdOk->Press();
    EXPECT_TRUE(Debug().pwdPopup->ActiveSelf());
    // A refused press must not store the unlock, or the next run would open without asking.
    EXPECT_FALSE(Root().dataManager->GetDebugWindowOpened());
}

TEST_F(SettingsDebugWindowTest, ChoosingASampleErasesEverythingStoresItAndQuits) {
    config["ABVersion"] = 3;
    config["ABSamples"] = {"fast", "slow"};
    // The run starts before Open() so that the unlock and LEVEL are already stored when the window
    // appears. With the unlock set, no password is needed.
    Start();
    Root().dataManager->SetDebugWindowOpened(true);
    ADataManager::SetInt("LEVEL", 12);
    Open();
    ASSERT_TRUE(Debug().bChooseAB->interactable);
    // "control" is put in front of the configured samples, which shifts them by one: index 2 is
    // "slow", not "fast".
    EXPECT_EQ(Debug().abDropdown->Options(), (std::vector<std::string>{"control", "fast", "slow"}));
    Debug().bChooseAB->Press();
    EXPECT_TRUE(Debug().abInputWindow->ActiveSelf());
    Debug().abDropdown->SetValue(2);
    Debug().bAbOk->Press();
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
    EXPECT_FALSE(Root().dataManager->GetDebugWindowOpened()) << "the unlock is erased too";
    // Version 3 and the choice "slow" give "3-slow". The sample has to be written after the
    // erasure, or it would vanish together with LEVEL.
    EXPECT_EQ(Root().dataManager->GetPlayerSample(), "3-slow");
    EXPECT_TRUE(harness->world.QuitRequested());
    Restart();
    Open();
    EXPECT_TRUE(Debug().pwdPopup->ActiveSelf());
    EXPECT_EQ(Root().abTestingManager->GetPlayerSample(), "3-slow");
}

TEST_F(SettingsDebugWindowTest, WithoutSamplesTheABButtonCannotBePressed) {
    Open();
    EXPECT_FALSE(Debug().bChooseAB->interactable);
}

TEST_F(SettingsDebugWindowTest, InputButtonsShowTheCurrentValueAndApplyOnlyNumbers) {
    Start();
    Root().dataManager->SetDebugWindowOpened(true);
    Open();
    bool clicked = false;
    std::string validated = "<none>";
    // Both callbacks capture locals by reference, so these buttons may be pressed only while the
    // test body runs.
    SettingsDebugWindow::AddDirectCustomDebug("Direct", [&] { clicked = true; });
    SettingsDebugWindow::AddInputCustomDebug("Empty", [&](const std::string& t) { validated = t; });
    // Added buttons come after the two built-in ones, in the order of the calls.
    EXPECT_EQ(ButtonTitles(),
              (std::vector<std::string>{"Change Interstitial Delay", "Change Timescale", "Direct", "Empty"}));

    ButtonTitled("Change Interstitial Delay")->Press();
    EXPECT_TRUE(Debug().customInputWindow->ActiveSelf());
    EXPECT_EQ(Debug().customInput->GetText(), "90");
    Debug().customInput->SetText("7.5");
    Debug().bInputOk->Press();
    EXPECT_FALSE(Debug().customInputWindow->ActiveSelf());
    ButtonTitled("Change Interstitial Delay")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "7.5");
    Debug().bInputCancel->Press();

    ButtonTitled("Change Timescale")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "1");
    // A text is refused as a whole: "0.5x" is not read as 0.5, and "nan" does not count as a
    // number. The time scale stays at 1 each time.
    for (const char* text : {"abc", "0.5x", "", "nan"}) {
        Debug().customInput->SetText(text);
        Debug().bInputOk->Press();
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << text;
        // Opens the input for the next entry. The last pass leaves it open for the valid 0.5
        // below.
        ButtonTitled("Change Timescale")->Press();
    }
    Debug().customInput->SetText("0.5");
    Debug().bInputOk->Press();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    ButtonTitled("Change Interstitial Delay")->Press();
    Debug().customInput->SetText("20");
    Debug().bInputOk->Press();

    ButtonTitled("Direct")->Press();
    EXPECT_TRUE(clicked);
    ButtonTitled("Empty")->Press();
    // The buttons share one input field, which last held "20". A button added without a current
    // value must start blank instead of showing that leftover.
    EXPECT_EQ(Debug().customInput->GetText(), "");
    Debug().customInput->SetText("typed");
    Debug().bInputOk->Press();
    // The text reaches the callback as typed. The number check belongs to the built-in buttons,
    // not to the window.
    EXPECT_EQ(validated, "typed");
}

TEST_F(SettingsDebugWindowTest, TheMediationButtonShowsTheServiceState) {
    Velmora::GameUtils::HouseAdService::Register();
    Start();
    Root().dataManager->SetDebugWindowOpened(true);
    Open();
    Debug().bMediationDebugger->Press();
    EXPECT_TRUE(Debug().mediationWindow->ActiveSelf());
    // The shipped configuration runs the house service: its formats, countdown and revenue.
    for (const char* part : {"interstitial", "rewarded", "banner", "revenue", "next interstitial in"})
        EXPECT_NE(Debug().tMediation->text.find(part), std::string::npos)
            << part << " in " << Debug().tMediation->text;
    Debug().bMediationClose->Press();
    EXPECT_FALSE(Debug().mediationWindow->ActiveSelf());
    // The registration was made outside the run and does not end with it, so it is taken back here
    // to keep the service out of later tests.
    Velmora::GameUtils::AdsMediationServices::Unregister(Velmora::GameUtils::HouseAdService::RegisteredName);
}

TEST(SettingsDebugWindowNumbers, OnlyFiniteDecimalNumbersParse) {
    // Surrounding spaces and a sign are accepted, while an exponent, a second point and "inf" give
    // no value. Comparing optionals keeps a refusal apart from a parsed number.
    const std::pair<const char*, std::optional<float>> table[] = {
        {"1", 1.0f},        {" 0.25 ", 0.25f},       {"-1", -1.0f},
        {"+3", 3.0f},       {"1e3", std::nullopt},   {"abc", std::nullopt},
        {"", std::nullopt}, {"1.5.2", std::nullopt}, {"inf", std::nullopt}};
    for (auto& [text, value] : table)
        EXPECT_EQ(SettingsDebugWindow::ParseNumber(text), value) << text;
}

} // namespace
