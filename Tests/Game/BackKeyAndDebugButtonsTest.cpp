/*
 * Plays the game through touches, the back key and the debug page, then checks what closed, which
 * state the game is in and what was stored or shown. PressBack returns whether the key was taken,
 * so each back-key test reads both that result and its effect. Start comes before any use of
 * home(), game() or toolkit(), and the advertisement tests register their service before it.
 * Frames or seconds are run where a change needs time to appear; where none are run, the change
 * must have happened within the call itself.
 */
#include "App/BackKey.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/HouseAdService.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/DexPanel.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/TeamScreen.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/Menus/MenuScene.h"

namespace {

using Velmora::States;
using Velmora::App::PressBack;

// The accessors follow pointers without checking them, so they are for use after Start. Debug goes
// through Settings because the settings window holds the debug window.
class BackKeyTest : public Testing::MenuScene {
protected:
    Velmora::GameUtils::SettingsWindow& Settings() { return *toolkit()->settingManager->settingsWindow; }
    Velmora::GameUtils::SettingsDebugWindow& Debug() { return *Settings().debugWindow; }
    // Looks for a node named "Debug " plus the title, so "Win level" finds "Debug Win level". A
    // title without such a node, or a node without a button, gives nullptr.
    Engine::Button* DebugButton(const std::string& title) {
        Engine::Node* n = Debug().cheatsContent->Find("Debug " + title);
        return n ? n->GetComponent<Engine::Button>() : nullptr;
    }
    // Opens the settings by touch, then sets the stored flag and activates the debug window
    // directly. The settings window therefore really is open, which gives meaning to the later
    // check that winning by hand hides it.
    void OpenDebugPage() {
        Touch(home()->bSetting.Get());
        toolkit()->dataManager->SetDebugWindowOpened(true);
        Debug().GetNode()->SetActive(true);
        h.Frames(1);
    }
};

TEST_F(BackKeyTest, ClosesTheTopmostWindowThenDoesWhatTheGameScreensBackButtonDoes) {
    Start();
    EXPECT_FALSE(PressBack()) << "nothing is open at home";
    Touch(home()->bSetting.Get());
    ASSERT_TRUE(Shown(&Settings()));
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(Shown(&Settings()));
    Touch(home()->bDex.Get());
    ASSERT_TRUE(Dex()->ActiveInHierarchy());
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(Dex()->ActiveInHierarchy());
    EXPECT_FALSE(Shown(home()->bCloseDex.Get()));

    Touch(home()->bPlay.Get());
    ASSERT_EQ(game()->state(), States::Playing);
    Touch(play()->bDex.Get());
    // With the collection open over the board, the first press closes just the collection and the
    // level goes on; it takes a second press to leave for home.
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(Dex()->ActiveInHierarchy());
    EXPECT_EQ(game()->state(), States::Playing);
    EXPECT_TRUE(PressBack());
    EXPECT_EQ(game()->state(), States::Home);
}

TEST_F(BackKeyTest, ClosesTheTeamScreenAndAKindsCardBeforeTheCollection) {
    Start();
    auto* team = Velmora::TeamScreen::instance.Get();
    ASSERT_TRUE(team);
    Touch(team->bOpen.Get());
    ASSERT_TRUE(team->IsOpen());
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(team->IsOpen());
    EXPECT_EQ(game()->state(), States::Home);

    Touch(home()->bDex.Get());
    auto* dex = Velmora::DexPanel::instance.Get();
    ASSERT_TRUE(dex);
    // Opening a kind's card puts a second layer over the collection, so closing both takes two
    // presses.
    Touch(dex->entries[0].Get());
    ASSERT_TRUE(dex->card->ActiveInHierarchy());
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(dex->card->ActiveInHierarchy()) << "the card closes first";
    EXPECT_TRUE(Dex()->ActiveInHierarchy()) << "and the collection stays";
    EXPECT_TRUE(PressBack());
    EXPECT_FALSE(Dex()->ActiveInHierarchy());
}

TEST_F(BackKeyTest, OnTheEndScreensDoesWhatTheirButtonDoes) {
    Start();
    // The order matters: the win raises LEVEL from 1 to 2 and the loss leaves it at 2, so one
    // expectation serves both passes. With the loss first, that pass would read 1.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "lose");
        Touch(home()->bPlay.Get());
        ASSERT_EQ(game()->state(), States::Playing);
        won ? game()->Win() : game()->Lose();
        h.Frames(2);
        ASSERT_EQ(game()->state(), won ? States::Win : States::Lose);
        EXPECT_TRUE(PressBack());
        h.Frames(2);
        EXPECT_EQ(game()->state(), States::Home);
        EXPECT_EQ(Velmora::ADataManager::GetInt("LEVEL", 1), 2) << "won once, then lost";
    }
}

TEST_F(BackKeyTest, AFullScreenAdvertisementKeepsTheKeyUntilItCanBeClosed) {
    Velmora::GameUtils::HouseAdService::Register();
    Start();
    h.Seconds(2); // loaded
    auto& ads = *toolkit()->adsManager;
    auto* house = dynamic_cast<Velmora::GameUtils::HouseAdService*>(ads.MediationService());
    ASSERT_TRUE(house);
    // The callback captures this by reference, so it has to outlive the advertisement.
    bool closed = false;
    ads.ShowInterstitial(); // a run's first request shows nothing
    ASSERT_TRUE(ads.ShowInterstitial([&] { closed = true; }, -1.0f, true));
    h.Frames(2);
    ASSERT_TRUE(house->CardShown());
    EXPECT_TRUE(PressBack()) << "taken, though the card cannot be closed yet";
    h.Frames(2);
    EXPECT_TRUE(house->CardShown());
    EXPECT_EQ(game()->state(), States::Home);
    h.Seconds(3.1); // the close button shows
    EXPECT_TRUE(PressBack());
    h.Frames(3);
    EXPECT_FALSE(house->CardShown());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(PressBack()) << "and the key is the home screen's again";
    // Registration is by name and static, not tied to the fixture, so it is undone here to keep
    // the service out of later tests.
    Velmora::GameUtils::AdsMediationServices::Unregister(Velmora::GameUtils::HouseAdService::RegisteredName);
}

TEST_F(BackKeyTest, TheGamesDebugButtonsFollowTheBuiltInOnes) {
    Start();
    OpenDebugPage();
    for (const char* title : {"Change Interstitial Delay", "Change Timescale", "Win level", "Set level",
                              "Add 10 of each bonus", "Meet every kind"})
        EXPECT_TRUE(DebugButton(title)) << title;

    // Pressing the button fills the input with the current level; the typed value takes effect
    // when OK is pressed.
    DebugButton("Set level")->Press();
    EXPECT_EQ(Debug().customInput->GetText(), "1");
    Debug().customInput->SetText("7");
    Debug().bInputOk->Press();
    h.Frames(1);
    EXPECT_EQ(Level(), 7);
    EXPECT_EQ(home()->tLevel->text, "Level 7");
    // Zero is refused and the level stays at 7, which the win further down relies on when it
    // expects 8.
    DebugButton("Set level")->Press();
    Debug().customInput->SetText("0");
    Debug().bInputOk->Press();
    EXPECT_EQ(Level(), 7) << "no level below the first";

    // Stored counts are compared with their earlier values, so the test does not depend on how
    // many bonuses a new player starts with.
    const char* counts[] = {"BonusEvolve", "BonusSwitch", "BonusLegendary", "BonusDestroy"};
    std::vector<int> before;
    for (const char* key : counts)
        before.push_back(Velmora::ADataManager::GetInt(key, 0));
    DebugButton("Add 10 of each bonus")->Press();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Velmora::ADataManager::GetInt(counts[i], 0), before[i] + 10) << counts[i];

    DebugButton("Meet every kind")->Press();
    for (int id : {1, 9, 18, 56, 97})
        EXPECT_TRUE(Velmora::ADataManager::GetBool(Velmora::StoreKeys::Collected(id), false)) << id;

    DebugButton("Win level")->Press();
    h.Frames(1);
    EXPECT_EQ(game()->state(), States::Win);
    EXPECT_FALSE(Shown(&Settings()));
    EXPECT_EQ(Level(), 8);
    // A win given by hand reads as a clean win, with every star.
    Engine::Node* win = game()->menuWin->GetNode();
    EXPECT_EQ(win->GetComponent<Velmora::ResultPanel>()->StarsShown(), 3);
    EXPECT_EQ(win->Find("Card/tStat0")->GetComponent<Engine::Text>()->text, "");
    EXPECT_FALSE(win->Find("Card/tRule")->GetComponent<Engine::Text>()->text.empty());
}

TEST_F(BackKeyTest, SetLevelBuildsTheBoardOfTheLevelItSets) {
    Start();
    OpenDebugPage();
    auto* resources = Velmora::VLBehaviour::RESOURCESMANAGER.Get();
    // A Ref tests false once its object is destroyed, which lets the test ask about the old board
    // after it has gone; a raw pointer would dangle.
    Engine::Ref<Velmora::Map> before = game()->map;
    ASSERT_EQ(resources->mapLast.Get(), resources->_GetMap(0)) << "level 1 plays the first template";
    DebugButton("Set level")->Press();
    Debug().customInput->SetText("2");
    Debug().bInputOk->Press();
    h.Frames(1);
    EXPECT_FALSE(before) << "the old level's board is gone";
    ASSERT_TRUE(game()->map);
    // Templates count from 0 and levels from 1, so level 2 plays template 1. mapLast is the
    // template itself, while the board in play is matched to it by name.
    EXPECT_EQ(resources->mapLast.Get(), resources->_GetMap(1));
    EXPECT_EQ(game()->map->GetNode()->Name(), resources->_GetMap(1)->GetNode()->Name());
    EXPECT_EQ(home()->tLevel->text, "Level 2");
}

TEST_F(BackKeyTest, TheLevelPillFollowsAChangeOfLanguage) {
    Start(3);
    EXPECT_EQ(home()->tLevel->text, "Level 3");
    // No frame runs between the change of language and the check, so the label must be rewritten
    // during SetLanguage, keeping its number.
    toolkit()->i18nManager->SetLanguage("FR");
    EXPECT_EQ(home()->tLevel->text, "Niveau 3");
    toolkit()->i18nManager->SetLanguage("ZH");
    EXPECT_EQ(home()->tLevel->text, "第 3 关");
}

TEST_F(BackKeyTest, MessagesShowInThePlayersLanguage) {
    Start();
    toolkit()->i18nManager->SetLanguage("FR");
    ASSERT_TRUE(Velmora::Notice::instance);
    // Say is given a key, not a text; the sentence shown is the one for the language set just
    // before.
    Velmora::Notice::Say("NoVideo");
    EXPECT_EQ(Velmora::Notice::instance->tMessage->text, "Aucune vidéo disponible pour le moment");
}

} // namespace

namespace {

TEST_F(BackKeyTest, TheHouseBannerFollowsAChangeOfLanguageAtOnce) {
    Velmora::GameUtils::HouseAdService::Register();
    Start();
    h.Seconds(3); // the banner loads
    auto* banner =
        toolkit()->adsManager->GetNode()->GetComponentInChildren<Velmora::GameUtils::HouseBannerView>(true);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->tLabel->text, "Advertisement");
    toolkit()->i18nManager->SetLanguage("DE");
    EXPECT_EQ(banner->tLabel->text, "Werbung");
    // The line's wording is left open, but it must hold something other than spaces:
    // find_first_not_of gives npos for an empty or blank text.
    EXPECT_NE(banner->tLine->text.find_first_not_of(' '), std::string::npos);
    Velmora::GameUtils::AdsMediationServices::Unregister(Velmora::GameUtils::HouseAdService::RegisteredName);
}

} // namespace
