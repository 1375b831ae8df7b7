/*
 * Takes the game through its states and checks what each change does to the board, the visible
 * screen, the stored level and the tool kit's level report. Entering Home builds the board,
 * Playing opens a report, and Win or Lose, which count only while playing, close it. A win raises
 * the level and forgets the template chosen at random; a loss keeps both, so the retry brings the
 * same board.
 */
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using Velmora::States;

class GameStateTest : public Testing::GameScene {
protected:
    // Which of the four screens are active: home, game, lose, win.
    std::vector<bool> Screens() const {
        return {game()->menuHome->GetNode()->ActiveSelf(), game()->menuGame->GetNode()->ActiveSelf(),
                game()->menuLose->GetNode()->ActiveSelf(), game()->menuWin->GetNode()->ActiveSelf()};
    }
    // Counts the boards under the game's node, so an old board left behind after a rebuild shows
    // up as 2.
    int Boards() const {
        return static_cast<int>(game()->GetNode()->GetComponentsInChildren<Velmora::Map>().size());
    }
    int Level() const { return Velmora::VLBehaviour::DATAMANAGER->GetLevel(); }
};

TEST_F(GameStateTest, StartUpEntersHomeOnceWithOneBoard) {
    std::vector<States> changes;
    ASSERT_TRUE(h.world.LoadScene("Scenes/Main"));
    // Added after the load but before the first frame: the state is still None then, so the change
    // to Home is not missed.
    game()->onStateChange.AddListener([&](States s) { changes.push_back(s); });
    EXPECT_EQ(game()->state(), States::None);
    h.Frames(3);
    EXPECT_EQ(changes, std::vector<States>{States::Home});
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Boards(), 1);
    EXPECT_EQ(map()->GetNode()->Parent(), game()->GetNode());
    // No level was stored, and the board is the first template; stored level 2 gives Map1 in the
    // reload test.
    EXPECT_EQ(map()->GetNode()->Name(), "Map0");
}

TEST_F(GameStateTest, SettingTheCurrentStateAgainChangesNothing) {
    Start();
    Engine::Ref<Velmora::Map> board = map();
    int changes = 0;
    game()->onStateChange.AddListener([&](States) { ++changes; });
    game()->state(States::Home);
    h.Frames(1);
    EXPECT_EQ(changes, 0);
    // The Ref would be false had the board been destroyed; the next check rules out a second board
    // taking its place.
    EXPECT_TRUE(board);
    EXPECT_EQ(map(), board.Get());
}

TEST_F(GameStateTest, WinAndLoseActOnlyWhilePlaying) {
    Start();
    game()->Win();
    EXPECT_EQ(game()->state(), States::Home);
    game()->Lose();
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(Level(), 1);

    game()->state(States::Playing);
    game()->Win();
    EXPECT_EQ(game()->state(), States::Win);
    // Win() in the Win state must not count again: the level goes from 1 to 2 and not to 3.
    game()->Win();
    game()->Lose();
    EXPECT_EQ(game()->state(), States::Win);
    EXPECT_EQ(Level(), 2);
}

TEST_F(GameStateTest, WinAdvancesTheLevelClearsTheChoiceAndShowsOnlyTheWinScreen) {
    // The tool kit has to be in the world before play begins, or nothing would take the level
    // report.
    auto* toolkit = AddToolkit();
    Start(3); // beyond the two templates: a random one
    ASSERT_TRUE(Velmora::VLBehaviour::RESOURCESMANAGER->mapLast);
    game()->state(States::Playing);
    EXPECT_TRUE(toolkit->HasGameStarted());
    EXPECT_EQ(toolkit->currentLevel(), 3);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));

    game()->Win();
    EXPECT_EQ(Level(), 4);
    EXPECT_FALSE(Velmora::VLBehaviour::RESOURCESMANAGER->mapLast);
    EXPECT_FALSE(toolkit->HasGameStarted());
    const auto& games = toolkit->analyticsManager->GetSession().games;
    ASSERT_EQ(games.size(), 1u);
    // The report names the level that was played, 3, although the stored level is already 4.
    EXPECT_EQ(games[0].level, 3);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(GameStateTest, LossKeepsTheLevelAndTheTemplateForTheRetry) {
    auto* toolkit = AddToolkit();
    Start(3);
    // This is the template the board was built from; the Ref taken below watches the board itself,
    // which the retry replaces.
    Velmora::Map* chosen = Velmora::VLBehaviour::RESOURCESMANAGER->mapLast.Get();
    ASSERT_TRUE(chosen);
    const std::string name = map()->GetNode()->Name();
    Engine::Ref<Velmora::Map> first = map();

    game()->state(States::Playing);
    game()->Lose();
    EXPECT_EQ(game()->state(), States::Lose);
    EXPECT_EQ(Level(), 3);
    EXPECT_FALSE(toolkit->HasGameStarted());
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));

    // The retry: many random draws later, the same template is built again.
    for (int i = 0; i < 20; ++i)
        Engine::Random::Range(0, 100);
    game()->state(States::Home);
    h.Frames(1);
    // The frame before this lets the rebuild finish: the first board is gone, while the choice of
    // template has outlived it.
    EXPECT_FALSE(first);
    EXPECT_EQ(Velmora::VLBehaviour::RESOURCESMANAGER->mapLast.Get(), chosen);
    EXPECT_EQ(map()->GetNode()->Name(), name);
    EXPECT_EQ(Boards(), 1);
}

TEST_F(GameStateTest, ReloadReportsTheSameLevelAgainOnAFreshBoard) {
    auto* toolkit = AddToolkit();
    Start(2);
    game()->state(States::Playing);
    Engine::Ref<Velmora::Map> first = map();

    game()->state(States::Home);
    // Home and Playing follow each other with no frame between them. One frame later a single new
    // board must stand, with its level reported as started.
    game()->state(States::Playing);
    h.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(map());
    EXPECT_EQ(map()->GetNode()->Name(), "Map1");
    EXPECT_EQ(Boards(), 1);
    EXPECT_TRUE(toolkit->HasGameStarted());
    EXPECT_EQ(toolkit->currentLevel(), 2);
}

} // namespace
