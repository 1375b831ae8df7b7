/*
 * Walks the game through its screens, mostly by touching buttons, and checks the state, the
 * visible screens, the board and the stored level after each step. A trip goes from home to
 * playing, on to a win or a loss, and back home; where a test needs a result without a battle it
 * calls Win or Lose directly. Start or Play has to come first in a test, because the accessors for
 * the game and its menus lead to objects that exist only once the scene is loaded.
 */
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Player/Player.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::States;

class MenuFlowTest : public Testing::MenuScene {
protected:
    // Called after Play, so the list holds only the changes that the tested step causes and not
    // those of starting up. The listener writes into this fixture, which outlives the game closed
    // in TearDown.
    void Record() {
        game()->onStateChange.AddListener([this](States s) { recorded.push_back(s); });
    }
    std::vector<States> recorded;
};

TEST_F(MenuFlowTest, PlayStartsTheLevelOnceTheInterstitialHasPassed) {
    Start();
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    // A Ref turns false once its object is destroyed, so the tests can keep one across a change of
    // screen and ask whether the old board is still there.
    Engine::Ref<Velmora::Map> board = game()->map;
    Touch(home()->bPlay.Get());
    EXPECT_EQ(game()->state(), States::Playing);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(toolkit()->HasGameStarted());
    EXPECT_EQ(toolkit()->currentLevel(), 1);
    EXPECT_EQ(game()->map.Get(), board.Get()) << "playing keeps the board built at home";
}

TEST_F(MenuFlowTest, BackLeavesForHomeWithAFreshBoardAndDropsThePlayersDelayedCalls) {
    Play();
    Engine::Ref<Velmora::Map> board = game()->map;
    bool late = false;
    // Due after half a second; the full second run below would let it fire if leaving the level
    // had not dropped it.
    Velmora::VLBehaviour::PLAYER->InvokeCallback(0.5f, [&late] { late = true; });
    Touch(play()->bBack.Get());
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(board) << "the old board is gone";
    EXPECT_TRUE(game()->map);
    h.Seconds(1);
    EXPECT_FALSE(late);
}

TEST_F(MenuFlowTest, ReloadPassesThroughHomeAndStartsTheSameLevelOnANewBoard) {
    Play(2);
    Engine::Ref<Velmora::Map> board = game()->map;
    // Copied as a string now, because the board and its node are gone after the reload.
    const std::string templateName = board->GetNode()->Name();
    Record();
    Touch(play()->bReload.Get());
    // Both changes come from the one touch: the reload does not jump from Playing to Playing but
    // passes through Home, where the new board is built.
    EXPECT_EQ(recorded, (std::vector<States>{States::Home, States::Playing}));
    EXPECT_FALSE(board);
    ASSERT_TRUE(game()->map);
    EXPECT_EQ(game()->map->GetNode()->Name(), templateName);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(toolkit()->HasGameStarted());
    EXPECT_EQ(toolkit()->currentLevel(), 2);
}

// This fixture registers no advertisement service. Three frames leave room for a late answer;
// neither a state change nor a new level may come of it.
TEST_F(MenuFlowTest, SkipWithoutARewardedAdvertisementLeavesTheLevelRunning) {
    Play();
    Record();
    Touch(play()->bSkip.Get());
    h.Frames(3);
    EXPECT_EQ(game()->state(), States::Playing);
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(Level(), 1);
}

// The game itself plays no music, with music switched on or off: only effects sound. The kit's
// music channel is never made by a trip from home through a level and back.
TEST_F(MenuFlowTest, AGameFromHomeThroughALevelAndBackStartsNoMusic) {
    Start();
    auto& sound = *toolkit()->soundManager;
    ASSERT_TRUE(sound.CanMusic());
    Touch(home()->bPlay.Get());
    // Win is called directly, so no battle has to be fought to reach the next button.
    game()->Win();
    Touch(game()->menuWin->bNext.Get());
    Touch(home()->bPlay.Get());
    Touch(play()->bBack.Get());
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_FALSE(sound.GetMusicAudiosource());
}

TEST_F(MenuFlowTest, NextAndRetryGoHomeOfferingTheNextOrTheSameLevel) {
    Play();
    // The same label is read after each return home, so its text must be refreshed every time and
    // not only when the scene loads.
    Engine::Text* homeLevel = home()->tLevel.Get();
    ASSERT_TRUE(homeLevel);
    EXPECT_EQ(homeLevel->text, "Level 1");

    game()->Win();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false, true}));
    Touch(game()->menuWin->bNext.Get());
    EXPECT_EQ(game()->state(), States::Home);
    // The win has moved the stored level from 1 to 2; the loss further down leaves it at 2, so
    // retry offers the same level again.
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(homeLevel->text, "Level 2");

    Touch(home()->bPlay.Get());
    EXPECT_EQ(play()->tLevel->text, "Level 2");
    game()->Lose();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));
    // Lost before any fight: no figure line repeats the card's headline.
    for (const auto& line : game()->menuLose->GetNode()->GetComponent<Velmora::ResultPanel>()->tStats)
        if (line) EXPECT_EQ(line->text, "");
    Touch(game()->menuLose->bRetry.Get());
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(homeLevel->text, "Level 2");
}

// The level played and whether the bonus bar shows with the game screen.
class MenuBonusBarTest : public Testing::MenuScene,
                         public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The pop-up is switched on by hand before play is pressed, so finding it hidden shows that
// entering the level closes it. Levels 3 and 4 pin the border at which the bar appears.
TEST_P(MenuBonusBarTest, IsOfferedFromLevelFourOnAndTheLegendaryPopUpStartsHidden) {
    const auto [level, bar] = GetParam();
    Start(level);
    play()->popupLegendary->SetActive(true);
    Touch(home()->bPlay.Get());
    EXPECT_EQ(play()->bannerBonuses->ActiveSelf(), bar);
    EXPECT_FALSE(play()->popupLegendary->ActiveSelf());
    EXPECT_EQ(play()->tLevel->text, "Level " + std::to_string(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, MenuBonusBarTest,
                         ::testing::Values(std::pair{1, false}, std::pair{3, false}, std::pair{4, true},
                                           std::pair{12, true}));

// Level 4 is the first with the bonus bar. The other banners are opened by hand, and the checks
// between the calls show that closing one leaves the next open.
TEST_F(MenuFlowTest, TheGameScreensCloseCallsHideTheirBanners) {
    Play(4);
    for (Engine::Node* n :
         {play()->bannerSwitch.Get(), play()->bannerEvolve.Get(), play()->popupLegendary.Get()})
        n->SetActive(true);
    play()->CloseSwitch();
    EXPECT_FALSE(play()->bannerSwitch->ActiveSelf());
    EXPECT_TRUE(play()->bannerEvolve->ActiveSelf());
    play()->CloseEvolve();
    EXPECT_FALSE(play()->bannerEvolve->ActiveSelf());
    EXPECT_TRUE(play()->bannerBonuses->ActiveSelf());
    play()->CloseBonuses();
    EXPECT_FALSE(play()->bannerBonuses->ActiveSelf());
    EXPECT_FALSE(play()->popupLegendary->ActiveSelf());
}

TEST_F(MenuFlowTest, SettingsOpenOverTheHomeScreenAndCloseByEitherCloseButton) {
    Start();
    Velmora::GameUtils::SettingsWindow* window = toolkit()->settingManager->settingsWindow.Get();
    ASSERT_TRUE(window);
    EXPECT_FALSE(Shown(window));

    Touch(home()->bSetting.Get());
    EXPECT_TRUE(Shown(window));
    // The open window takes the touches: the play button under the dark background is out of
    // reach, and a touch there closes the window instead.
    Touch(home()->bPlay.Get());
    EXPECT_FALSE(Shown(window));
    EXPECT_EQ(game()->state(), States::Home);

    Touch(home()->bSetting.Get());
    Engine::Node* panel = window->GetNode()->Find("Window");
    ASSERT_TRUE(panel);
    // The centre of the panel, unlike the play button's position above, lies on the window itself.
    Touch(Centre(panel->GetComponent<Engine::RectTransform>()));
    EXPECT_TRUE(Shown(window)) << "a touch on the window itself keeps it open";
    Touch(window->bClose.Get());
    EXPECT_FALSE(Shown(window));
}

// The backdrop is a root node of the scene, not part of a menu, so it is looked up by name. The
// pair reads home picture, then play picture; a win keeps the play picture until the next button
// leads home.
TEST_F(MenuFlowTest, TheBackdropShowsTheHomeLandscapeOnlyAtHome) {
    Start();
    Engine::Node* backdrop = nullptr;
    for (Engine::Node* root : h.world.RootNodes())
        if (root->Name() == "Backdrop") backdrop = root;
    ASSERT_TRUE(backdrop);
    Engine::Node* homePicture = backdrop->Find("Home");
    Engine::Node* playPicture = backdrop->Find("Play");
    auto shown = [&] { return std::vector<bool>{homePicture->ActiveSelf(), playPicture->ActiveSelf()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    Touch(home()->bPlay.Get());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
    game()->Win();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
    Touch(game()->menuWin->bNext.Get());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

} // namespace
