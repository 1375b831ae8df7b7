/*
 * Drives the collection panel from the home and the game screen: opening and closing it, what its
 * entries show, and which button takes a touch while it is open. Both screens share the one panel
 * but have an open and a close button each, so starting or winning a level has to hide the panel
 * and the close buttons with it. Entries take their look from the stored flags when the panel
 * opens. Buttons are pressed by Touch where they can be reached and directly by Press where the
 * open panel covers them.
 */
#include "Engine/Camera/Camera.h"
#include "Engine/UI/Image.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/DinoDex.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterDex.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Velmora::States;

class DexPanelTest : public Testing::MenuScene {
protected:
    bool DexOpen() const { return Dex()->ActiveSelf(); }
    // Reads the button's own flag and not its parents', so a close button must be switched off
    // itself; a hidden screen above it is not enough.
    static bool Visible(const Engine::Button* b) { return b->GetNode()->ActiveSelf(); }

    // Each entry's kind and whether its picture shows in full (opaque white) or as a
    // silhouette (black at 30 %); any other colour fails the test.
    std::map<int, bool> Entries() {
        std::map<int, bool> out;
        auto look = [&](int id, const Engine::Image& image) {
            const Engine::Color c = image.color;
            const bool full = c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1;
            // 0.3 has no exact binary form, so only the alpha gets a tolerance; the channels that
            // are 0 or 1 are compared exactly.
            const bool silhouette = c.r == 0 && c.g == 0 && c.b == 0 && std::abs(c.a - 0.3f) < 1e-6f;
            EXPECT_TRUE(full || silhouette) << "kind " << id;
            EXPECT_TRUE(image.sprite) << "kind " << id;
            // A met kind must have its shadow, so each entry in the panel needs the shadow
            // switched on in the scene.
            EXPECT_EQ(image.shadow, full) << "kind " << id;
            // Keyed by id: two entries for one kind would count once, so the size is the number of
            // different kinds.
            out[id] = full;
        };
        for (auto* e : Dex()->GetComponentsInChildren<Velmora::DinoDex>())
            look(e->monster->id, *e->image);
        for (auto* e : Dex()->GetComponentsInChildren<Velmora::MonsterDex>())
            look(e->monster->id, *e->image);
        return out;
    }
};

TEST_F(DexPanelTest, OnAFreshInstallOnlyTheStartingTeamShowsInColour) {
    Start();
    Touch(home()->bDex.Get());
    ASSERT_TRUE(DexOpen());
    std::map<int, bool> entries = Entries();
    EXPECT_EQ(entries.size(), 22u) << "every kind of the roster has an entry";
    std::set<int> met;
    for (auto [id, full] : entries)
        if (full) met.insert(id);
    // The whole set is compared, so an extra kind in colour fails as well as a missing one.
    EXPECT_EQ(met, (std::set<int>{1, 4, 7}));
}

TEST_F(DexPanelTest, AKindMetWhileThePanelIsOpenShowsTheNextTimeItOpens) {
    Start();
    Touch(home()->bDex.Get());
    Velmora::ADataManager::SetBool("Save2", true);
    // 97 is far above the number of kinds, 22, so the flag goes by the kind's id and not by its
    // place in the list.
    Velmora::ADataManager::SetBool("Save97", true);
    // The map gives false for an id it lacks as well; the check for true after reopening shows
    // that kind 2 does have an entry.
    EXPECT_FALSE(Entries()[2]);
    Touch(home()->bCloseDex.Get());
    Touch(home()->bDex.Get());
    std::map<int, bool> entries = Entries();
    EXPECT_TRUE(entries[2]);
    EXPECT_TRUE(entries[97]);
    EXPECT_FALSE(entries[3]);
}

TEST_F(DexPanelTest, TheOpenButtonTogglesAndTheCloseButtonCloses) {
    Start();
    Engine::Button* close = home()->bCloseDex.Get();
    EXPECT_FALSE(DexOpen());
    EXPECT_FALSE(Visible(close));
    Touch(home()->bDex.Get());
    EXPECT_TRUE(DexOpen());
    EXPECT_TRUE(Visible(close));
    // The open panel lies over the open button, so a second press comes from elsewhere.
    home()->bDex->Press();
    EXPECT_FALSE(DexOpen());
    EXPECT_FALSE(Visible(close));
    Touch(home()->bDex.Get());
    Touch(close);
    EXPECT_FALSE(DexOpen());
    EXPECT_FALSE(Visible(close));
}

TEST_F(DexPanelTest, StartingALevelFromTheOpenPanelClosesItAndBothCloseButtons) {
    Start();
    Touch(home()->bDex.Get());
    ASSERT_TRUE(DexOpen());
    // Not by touch: the open panel lies over the play button.
    home()->bPlay->Press();
    h.Frames(1);
    EXPECT_EQ(game()->state(), States::Playing);
    EXPECT_FALSE(DexOpen());
    EXPECT_FALSE(Visible(home()->bCloseDex.Get()));
    EXPECT_FALSE(Visible(play()->bCloseDex.Get()));

    Touch(play()->bDex.Get());
    EXPECT_TRUE(DexOpen());
    EXPECT_TRUE(Visible(play()->bCloseDex.Get()));
    // Win() acts only in the playing state, which the press on the play button above has set.
    game()->Win();
    EXPECT_FALSE(DexOpen());
    EXPECT_FALSE(Visible(play()->bCloseDex.Get()));
}

TEST_F(DexPanelTest, TheOpenPanelKeepsTouchesFromTheBoard) {
    Play();
    Velmora::Mahjong* tile = game()->map->GetNode()->GetComponentsInChildren<Velmora::Mahjong>().front();
    Engine::Camera* camera = Velmora::VLBehaviour::CAM->vlCamera.Get();
    // Aims a little above the tile's origin, at its top, in screen pixels. The same point is asked
    // before and after opening, so only the panel can change the answer.
    const glm::vec3 p = camera->WorldToScreenPoint(tile->GetNode()->Position() + glm::vec3(0, 0.27f, 0));
    Engine::TouchInput& touch = Engine::TouchInput::Of(h.world);
    ASSERT_EQ(touch.ButtonAt({p.x, p.y}), tile->bSelect.Get())
        << "the tile is reachable with the panel closed";
    Touch(play()->bDex.Get());
    Engine::Button* over = touch.ButtonAt({p.x, p.y});
    ASSERT_TRUE(over);
    // It does not matter which button answers, an entry or the backdrop, as long as it belongs to
    // the panel.
    EXPECT_TRUE(over->GetNode()->IsChildOf(game()->menuDex.Get())) << "the touch stays with the panel";
    // The panel's close button answers; the screen's buttons lie under its backdrop.
    EXPECT_EQ(ButtonOver(play()->bCloseDex.Get()), play()->bCloseDex.Get());
    Engine::Button* overBack = ButtonOver(play()->bBack.Get());
    ASSERT_TRUE(overBack);
    EXPECT_TRUE(overBack->GetNode()->IsChildOf(game()->menuDex.Get()));
}

TEST_F(DexPanelTest, TouchesOnTheOpenPanelNeverReachTheScreenUnderIt) {
    Start();
    // The first pass tries the home screen; its end starts a level, so the second pass finds the
    // game screen in place.
    for (bool playing : {false, true}) {
        Engine::Node* screen = playing ? play()->GetNode() : home()->GetNode();
        Engine::Button* open = playing ? play()->bDex.Get() : home()->bDex.Get();
        Engine::Button* close = playing ? play()->bCloseDex.Get() : home()->bCloseDex.Get();
        for (const char* name : playing ? std::vector<const char*>{"bReload", "bBack", "bSkip"}
                                        : std::vector<const char*>{"bPlay", "bSetting"}) {
            SCOPED_TRACE(name);
            const States before = game()->state();
            // A Ref turns false once its object is destroyed. That reveals a restart even where
            // the state reads the same before and after.
            Engine::Ref<Velmora::Map> board = game()->map;
            Touch(open);
            ASSERT_TRUE(DexOpen());
            // Aims at the spot where the covered button lies. If the touch got through, bPlay or
            // bBack would change the state.
            Touch(screen->Find(name)->GetComponent<Engine::Button>());
            EXPECT_EQ(game()->state(), before);
            EXPECT_TRUE(board) << "the level was not restarted";
            EXPECT_TRUE(DexOpen());
            // Closed again for each name, because the open button can only be touched while the
            // panel is shut.
            Touch(close);
            EXPECT_FALSE(DexOpen());
        }
        if (!playing) Touch(home()->bPlay.Get());
        ASSERT_EQ(game()->state(), States::Playing);
    }
}

TEST_F(DexPanelTest, TheLegendaryChoiceKeepsTouchesFromTheBoardUnderIt) {
    Play();
    Engine::Node* popup = play()->popupLegendary.Get();
    // Switched on directly, so the test needs no play that leads up to the choice.
    popup->SetActive(true);
    const glm::vec2 centre = Centre(popup->GetComponent<Engine::RectTransform>());
    Engine::Button* over = Engine::TouchInput::Of(h.world).ButtonAt(centre);
    ASSERT_TRUE(over) << "nothing takes a touch on the pop-up's panel";
    // The pop-up's own node has to answer, so its panel is a button that catches touches falling
    // between the controls on it.
    EXPECT_EQ(over->GetNode(), popup);
}

} // namespace
