/*
 * Plays bonus levels through touches on bar buttons and tiles, then checks the stored counts, the
 * banners, the notices and the tiles on the board. A press on a bonus's use button spends one use
 * and puts the player into a special selection. Tile touches then fill mahSpecialSelections, and
 * the effect runs once the chosen tile has grown, before the banner closes. The counts live in
 * ADataManager and the selection state in the player, so each test sets both up by starting a
 * level before it touches anything.
 */
#include "Engine/Tween/Tweens.h"
#include "Src/Scripts/Bonuses/BonusBarButton.h"
#include "Src/Scripts/LegendaryButton.h"
#include "Tests/Game/BonusScene.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Velmora::Mahjong;
using Velmora::Player;

class BonusTest : public Testing::BonusScene {
protected:
    // Tiles of mahjongs showing the kind's picture.
    int TilesOf(int id) const {
        // Counts by the picture shown, not by the monster field, so a tile whose monster changed
        // without its picture following is not counted as the new kind. Empty entries add 0.
        int n = 0;
        for (const auto& m : map()->mahjongs)
            n += m && m->Picture() == Kind(id)->monsterIcon;
        return n;
    }
};

TEST_F(BonusTest, AFirstStartGrantsItsFreeUsesOnceAndTheBarShowsTheCounts) {
    // Started with Play and not PlayBonusLevel, which marks the first start as done and would
    // suppress the grant checked here.
    Play(BonusLevel);
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();
    ASSERT_TRUE(evolve && Active(play()->bannerBonuses.Get()));
    EXPECT_TRUE(Velmora::ADataManager::GetBool("FirstStartBonusEvolve", false));
    EXPECT_EQ(evolve->Count(), evolve->firstStartNb);
    EXPECT_GT(evolve->firstStartNb, 0);
    EXPECT_EQ(Shown(evolve->tNb.Get()), std::to_string(evolve->firstStartNb));
    EXPECT_TRUE(evolve->bUse->interactable);

    // A later start grants nothing; spent to 0, the use button stops working.
    Velmora::ADataManager::SetInt("BonusEvolve", 0);
    // Runs the start-up again in the same scene, now with the FirstStart flag set, so the stored 0
    // has to survive it and reach the label.
    evolve->Start();
    EXPECT_EQ(evolve->Count(), 0);
    EXPECT_EQ(Shown(evolve->tNb.Get()), "0");
    EXPECT_FALSE(evolve->bUse->interactable);
    // A touch on the disabled button must neither take the count below 0 nor leave the player
    // waiting for a tile.
    Touch(evolve->bUse.Get());
    EXPECT_EQ(evolve->Count(), 0);
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
}

TEST_F(BonusTest, AWatchedAdvertisementAddsThreeAndEachPressAsksForOne) {
    PlayBonusLevel(0);
    auto* ads = ScriptAds(true);
    // Set before the touch, because a request takes its delay when it is made. It needs three
    // updates, so the two frames waited below are enough only if the touch itself has run at least
    // one.
    ads->framesLater = 3;
    auto* swap = BonusOnBar<Velmora::Switch>();
    Touch(swap->bReward.Get());
    EXPECT_EQ(ads->asked, 1);
    EXPECT_EQ(swap->Count(), 0) << "the reward comes later, when the advertisement closes";
    h.Frames(2);
    EXPECT_EQ(swap->Count(), 3);
    EXPECT_EQ(Shown(swap->tNb.Get()), "3");
    EXPECT_TRUE(swap->bUse->interactable);
    // The second press comes while the first request may still be pending. Both have to be paid: 3
    // + 3 + 3 = 9 uses from three requests.
    Touch(swap->bReward.Get());
    Touch(swap->bReward.Get());
    EXPECT_EQ(ads->asked, 3);
    h.Frames(3);
    EXPECT_EQ(swap->Count(), 9);

    // Closed early: nothing changes and nothing is said.
    ads->answer = false;
    // The answer is read when the request falls due, so this one reports false to the bonus and
    // the count stays at 9.
    Touch(swap->bReward.Get());
    h.Frames(3);
    EXPECT_EQ(swap->Count(), 9);
    EXPECT_EQ(LastNotice(), "");
}

TEST_F(BonusTest, NoVideoReadySaysSoAndChangesNothing) {
    PlayBonusLevel(0);
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();
    Touch(evolve->bReward.Get()); // the build's advertising manager has no advertisement
    EXPECT_EQ(evolve->Count(), 0);
    EXPECT_EQ(LastNotice(), "NoVideo");
    EXPECT_TRUE(Active(Velmora::Notice::instance->panel.Get()));
    EXPECT_EQ(Shown(Velmora::Notice::instance->tMessage.Get()), "No video available right now");
    // The notice is up right after the touch and has to have closed by itself 2.1 seconds later.
    h.Seconds(2.1);
    EXPECT_FALSE(Active(Velmora::Notice::instance->panel.Get()));
}

TEST_F(BonusTest, EvolveTurnsEveryBoardTileOfTheChosenKindIntoItsNextStage) {
    PlayBonusLevel();
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    // Clears the board to kind 7 first, so that no dealt tile already shows kind 4 or 5 and the
    // two counts after the effect are exact.
    for (const auto& m : map()->mahjongs)
        SetKind(m.Get(), 7);
    for (int i = 0; i < 5; ++i)
        SetKind(map()->mahjongs[i].Get(), 4);
    // Set after the loops, because either free tile may be among the first five of the list and
    // would otherwise be overwritten.
    SetKind(free[0], 4);
    SetKind(free[1], 7);
    // Counted rather than written as 5. If free[0] lies outside the first five and free[1] too, it
    // is 6; if both lie inside, free[1] went back to 7 and it is 4.
    const int crests = TilesOf(4);
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();

    Touch(evolve->bUse.Get());
    // The use is paid on the press, before any tile is chosen: 3 - 1 = 2.
    EXPECT_EQ(evolve->Count(), 2);
    EXPECT_FALSE(Active(play()->bannerBonuses.Get()));
    EXPECT_TRUE(Active(play()->bannerEvolve.Get()));
    EXPECT_FALSE(Active(play()->evolveIcon.Get())) << "no kind chosen yet";
    EXPECT_EQ(player()->specialSelection, Player::SelectionEvolve);

    // While a selection is open, a touch adds the tile to mahSpecialSelections instead of moving
    // it to a place.
    TouchTile(free[0]);
    EXPECT_TRUE(Listed(free[0])) << "a chosen tile stays on the board";
    EXPECT_EQ(player()->mahSpecialSelections.size(), 1u);
    EXPECT_TRUE(Active(play()->evolveIcon.Get()));
    EXPECT_EQ(play()->evolveIcon->sprite, Kind(4)->monsterIcon);
    TouchTile(free[1]); // beyond what the bonus needs: ignored
    EXPECT_EQ(player()->mahSpecialSelections.size(), 1u);
    EXPECT_EQ(free[1]->Picture(), Kind(7)->monsterIcon);

    h.Seconds(0.3); // the chosen tile has grown: the effect
    // All tiles of kind 4 change, not just the touched one. None showed kind 5 before, so the
    // count of 5 must equal the old count of 4.
    EXPECT_EQ(TilesOf(4), 0);
    EXPECT_EQ(TilesOf(5), crests);
    EXPECT_EQ(free[0]->monster.Get(), Kind(5));
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
    EXPECT_TRUE(player()->mahSpecialSelections.empty());
    EXPECT_FALSE(player()->bonusActivated);
    // Together with the 0.3 s above this makes at least 0.9 s since the choice, past the 0.75 s at
    // which the banner closes.
    h.Seconds(0.6);
    EXPECT_FALSE(Active(play()->bannerEvolve.Get())) << "the banner closes 0.75 s after the choice";
    EXPECT_NEAR(free[0]->GetNode()->LocalScale().x, 1.0f, 1e-4f);

    // The next touch places a tile as usual.
    TouchTile(free[0]);
    // Placing takes the tile off the map's list and makes it a child of the first place, which
    // shows that the selection mode is really over.
    EXPECT_FALSE(Listed(free[0]));
    EXPECT_EQ(player()->places[0]->ChildCount(), 1u);
}

TEST_F(BonusTest, AKindWithoutANextStageIsRefusedAndTheChoiceWaits) {
    PlayBonusLevel();
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    SetKind(free[0], 6);  // a last stage
    SetKind(free[1], 56); // a legendary
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();
    Touch(evolve->bUse.Get());
    // Both refusals leave the selection list empty. The other tiles keep their dealt kinds, so a
    // free tile that can evolve may remain and the choice is not given up, unlike on a board made
    // up of last stages.
    for (Mahjong* m : {free[0], free[1]}) {
        TouchTile(m);
        EXPECT_TRUE(player()->mahSpecialSelections.empty());
        EXPECT_EQ(LastNotice(), "CannotEvolve");
    }
    // Longer than a chosen tile needs to grow, so an effect started by a refused tile would have
    // shown by now.
    h.Seconds(0.5);
    EXPECT_EQ(player()->specialSelection, Player::SelectionEvolve);
    EXPECT_TRUE(Active(play()->bannerEvolve.Get()));
    // The spent use still evolves the next tile that can.
    SetKind(free[0], 4);
    TouchTile(free[0]);
    h.Seconds(0.3);
    EXPECT_EQ(free[0]->monster.Get(), Kind(5));
    // Still 2 from the first press: refused touches cost nothing, and the successful one is
    // covered by the use already spent.
    EXPECT_EQ(evolve->Count(), 2);
}

TEST_F(BonusTest, AChoiceThatNoFreeTileCanCompleteIsGivenUpAndTheUseGivenBack) {
    PlayBonusLevel();
    for (const auto& m : map()->mahjongs)
        SetKind(m.Get(), 6); // every tile a last stage: nothing may evolve
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 1u);
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();
    Touch(evolve->bUse.Get());
    ASSERT_EQ(evolve->Count(), 2);
    // This refused touch is what ends the choice. The use goes 3, 2 on the press, then 3 again
    // when it is given back.
    TouchTile(free[0]);
    EXPECT_EQ(LastNotice(), "CannotEvolve");
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal) << "the tile phase would wait for ever";
    EXPECT_FALSE(player()->bonusActivated);
    EXPECT_EQ(evolve->Count(), 3);
    TouchTile(free[0]);
    EXPECT_FALSE(Listed(free[0])) << "the next touch places the tile";
}

TEST_F(BonusTest, AChosenTileTakenAwayBeforeItHasGrownLeavesTheChoiceOpen) {
    PlayBonusLevel();
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    SetKind(free[0], 4);
    SetKind(free[1], 4);
    Touch(BonusOnBar<Velmora::EvolveTile>()->bUse.Get());
    TouchTile(free[0]);
    ASSERT_EQ(player()->mahSpecialSelections.size(), 1u);
    // A special tile's effect carries the chosen tile away while it grows.
    map()->RemoveMahjong(free[0]);
    // The tile leaves the map's list before its node is destroyed. free[0] must not be used after
    // this, so the rest of the test works with free[1].
    h.world.Destroy(free[0]->GetNode());
    // Lets the growth time run out with the tile gone. The choice must be empty again by then,
    // because evolve takes one tile and a leftover entry would make the touch on free[1] be
    // ignored as one too many.
    h.Seconds(0.5);
    ASSERT_EQ(player()->specialSelection, Player::SelectionEvolve);
    TouchTile(free[1]);
    h.Seconds(0.3);
    EXPECT_EQ(free[1]->monster.Get(), Kind(5));
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
}

TEST_F(BonusTest, SwitchGivesTheFirstKindsTilesTheSecondKindAndLeavesTheSecondTile) {
    PlayBonusLevel();
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    for (const auto& m : map()->mahjongs)
        SetKind(m.Get(), 10);
    for (int i = 0; i < 4; ++i)
        SetKind(map()->mahjongs[i].Get(), 4);
    SetKind(free[0], 4);
    SetKind(free[1], 7);
    // The first kind covers 3 to 5 tiles, depending on whether the free tiles are among the first
    // four of the list, so the later checks are written relative to this count.
    const int firstKind = TilesOf(4), total = static_cast<int>(map()->mahjongs.size());
    auto* swap = BonusOnBar<Velmora::Switch>();
    Touch(swap->bUse.Get());
    EXPECT_TRUE(Active(play()->bannerSwitch.Get()));
    EXPECT_EQ(player()->specialSelection, Player::SelectionSwitch);

    TouchTile(free[0]);
    EXPECT_EQ(play()->switchIcon[0]->sprite, Kind(4)->monsterIcon);
    EXPECT_FALSE(Active(play()->switchIcon[1].Get()));
    // The same wait that lets a single chosen tile evolve; here it must change nothing, because a
    // switch needs two.
    h.Seconds(0.3);
    EXPECT_EQ(TilesOf(4), firstKind) << "one tile of two chosen: nothing changes yet";
    TouchTile(free[1]);
    EXPECT_EQ(play()->switchIcon[1]->sprite, Kind(7)->monsterIcon);
    h.Seconds(0.3);
    EXPECT_EQ(TilesOf(4), 0);
    // The second tile keeps its own kind and is the one extra. With 5 tiles of the first kind, the
    // board ends with none of kind 4, 6 of kind 7 and total - 6 of kind 10.
    EXPECT_EQ(TilesOf(7), firstKind + 1);
    EXPECT_EQ(TilesOf(10), total - firstKind - 1);
    EXPECT_EQ(free[1]->monster.Get(), Kind(7));
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
    EXPECT_TRUE(player()->mahSpecialSelections.empty());
    h.Seconds(0.5);
    EXPECT_FALSE(Active(play()->bannerSwitch.Get()));
}

TEST_F(BonusTest, TheSameTileTwiceChangesNothing) {
    PlayBonusLevel();
    auto free = FreeTiles();
    SetKind(free[0], 4);
    const int crests = TilesOf(4);
    Touch(BonusOnBar<Velmora::Switch>()->bUse.Get());
    TouchTile(free[0]);
    // The repeated touch must still end the choice; the player may not be left waiting for a
    // different second tile.
    TouchTile(free[0]);
    h.Seconds(0.6);
    EXPECT_EQ(TilesOf(4), crests);
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
}

TEST_F(BonusTest, ASpecialTileTouchedDuringAChoiceStaysAndTheChoiceGoesOn) {
    PlayBonusLevel();
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    // Make a free tile special, as the deal does.
    Mahjong* special = free[1];
    // The tile type is set before Init, which sets the tile up again from it.
    special->tile = map()->strangeTiles[0];
    special->Init();
    Touch(BonusOnBar<Velmora::EvolveTile>()->bUse.Get());
    // Holds the node by Ref, so the check below can tell a destroyed node from a living one
    // without reading through a dangling pointer. PendingDestroy also catches a destruction that
    // is only queued.
    Engine::Ref<Engine::Node> kept(special->GetNode());
    TouchTile(special);
    h.Frames(2);
    EXPECT_TRUE(kept && !kept->PendingDestroy()) << "the special tile is not set off";
    EXPECT_EQ(player()->specialSelection, Player::SelectionEvolve);
    EXPECT_EQ(LastNotice(), "FinishChoice");
    // The touch on the special tile must not have used up the single choice: an ordinary tile
    // touched afterwards still completes it.
    SetKind(free[0], 4);
    TouchTile(free[0]);
    h.Seconds(0.3);
    EXPECT_EQ(free[0]->monster.Get(), Kind(5));
}

TEST_F(BonusTest, LeavingTheLevelWithAChoicePendingGivesTheUseBack) {
    PlayBonusLevel();
    auto* evolve = BonusOnBar<Velmora::EvolveTile>();
    Touch(evolve->bUse.Get());
    ASSERT_EQ(evolve->Count(), 2);
    // Going back cancels the open choice: the count returns from 2 to 3, and the banner and both
    // selection flags are reset, so nothing carries over to the next level.
    Touch(play()->bBack.Get());
    EXPECT_EQ(evolve->Count(), 3);
    EXPECT_FALSE(Active(play()->bannerEvolve.Get()));
    EXPECT_FALSE(player()->bonusActivated);
    EXPECT_EQ(player()->specialSelection, Player::SelectionNormal);
}

TEST_F(BonusTest, APlacementRightAfterAChoiceClosesItsBannerAtOnce) {
    PlayBonusLevel();
    auto free = FreeTiles();
    SetKind(free[0], 4);
    Touch(BonusOnBar<Velmora::EvolveTile>()->bUse.Get());
    TouchTile(free[0]);
    h.Seconds(0.3);
    // The effect has run by 0.3 s, but the banner stays until 0.75 s, so it is still open when the
    // next tile is placed.
    ASSERT_TRUE(Active(play()->bannerEvolve.Get()));
    TouchTile(free[1]); // restarts the swap lock, which stops the banner's wait
    EXPECT_FALSE(Active(play()->bannerEvolve.Get()));
}

TEST_F(BonusTest, TheBarComesBackThroughItsButtonAfterAPlacement) {
    PlayBonusLevel();
    Engine::Button* open = play()->GetNode()->GetComponentInChildren<Velmora::BonusBarButton>()->bOpen.Get();
    EXPECT_FALSE(Active(open)) << "the bar is open";
    TouchTile(FreeTiles()[0]);
    EXPECT_FALSE(Active(play()->bannerBonuses.Get()));
    // The open button follows the bar's state in a frame of its own, so one frame has to pass
    // after the bar closes or opens before the button is checked.
    h.Frames(1);
    ASSERT_TRUE(Active(open));
    Touch(open);
    EXPECT_TRUE(Active(play()->bannerBonuses.Get()));
    h.Frames(1);
    EXPECT_FALSE(Active(open));
}

class DestroyTest : public Testing::BonusScene {
protected:
    // Controls and places share their indices: control i belongs to place i.
    Velmora::DestroyCreatedDino* Control(size_t i) const { return player()->destroyPlaces[i].Get(); }
    // A placement closes the bonus bar; its button brings it back, with the destroy controls.
    void OpenBar() {
        // Safe to call with the bar already open, since the button is then inactive and is not
        // touched. The first frame lets the button appear after a placement, the last one lets the
        // controls under the places follow the bar.
        Engine::Button* open =
            play()->GetNode()->GetComponentInChildren<Velmora::BonusBarButton>()->bOpen.Get();
        h.Frames(1);
        if (Active(open)) Touch(open);
        h.Frames(1);
    }
};

TEST_F(DestroyTest, TheControlUnderAPlaceClearsItAndEveryControlSharesTheCount) {
    PlayBonusLevel(2);
    ASSERT_EQ(player()->destroyPlaces.size(), player()->places.size());
    // A control needs two things to show: a tile on its place and an open bonus bar. Here the bar
    // is open and the places are empty; after the placements below it is the other way round.
    for (size_t i = 0; i < player()->places.size(); ++i)
        EXPECT_FALSE(Active(Control(i))) << "nothing stands on place " << i;
    auto free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    SetKind(free[0], 4);
    SetKind(free[1], 7);
    TouchTile(free[0]);
    TouchTile(free[1]);
    h.Frames(1);
    EXPECT_FALSE(Active(Control(0))) << "no bin under the places while the bonus bar is closed";
    OpenBar();
    ASSERT_TRUE(Active(Control(0)));
    ASSERT_TRUE(Active(Control(1)));
    EXPECT_FALSE(Active(Control(2)));
    EXPECT_EQ(Shown(Control(1)->tNb.Get()), "2");

    // The tile is still moving to its place after the touch, so the control is used only once it
    // has arrived.
    h.Seconds(1.0); // landed
    TouchWorld(Control(0)->bUse.Get());
    h.Frames(1);
    EXPECT_EQ(player()->places[0]->ChildCount(), 0u);
    EXPECT_FALSE(Active(Control(0)));
    EXPECT_EQ(Count("BonusDestroy"), 1);
    EXPECT_EQ(Shown(Control(1)->tNb.Get()), "1") << "the other controls show the shared count";

    // Takes the shared count from 1 to 0, which flips the buttons of all controls and not just of
    // this one.
    TouchWorld(Control(1)->bUse.Get());
    h.Frames(1);
    EXPECT_EQ(Count("BonusDestroy"), 0);
    // At 0 every control offers the reward instead; one watched advertisement switches them all.
    for (size_t i = 0; i < player()->places.size(); ++i) {
        // ActiveSelf and not ActiveInHierarchy: the controls of empty places are inactive
        // themselves, which would make their buttons read as inactive whatever their own setting.
        EXPECT_FALSE(Control(i)->bUse->GetNode()->ActiveSelf()) << i;
        EXPECT_TRUE(Control(i)->bReward->GetNode()->ActiveSelf()) << i;
    }
    ScriptAds(true);
    // Both places were cleared, so no control can be touched until a new tile stands on place 0.
    // The free tiles are looked up again because the board has changed since the first list.
    TouchTile(FreeTiles()[0]);
    OpenBar();
    ASSERT_TRUE(Active(Control(0)));
    TouchWorld(Control(0)->bReward.Get());
    h.Frames(2);
    EXPECT_EQ(Count("BonusDestroy"), 3);
    for (size_t i = 0; i < player()->places.size(); ++i) {
        EXPECT_TRUE(Control(i)->bUse->GetNode()->ActiveSelf()) << i;
        EXPECT_FALSE(Control(i)->bReward->GetNode()->ActiveSelf()) << i;
    }
    EXPECT_EQ(Shown(Control(0)->tNb.Get()), "3");
}

TEST_F(DestroyTest, UpdateAllButtonShowsOneButtonOfEveryControl) {
    PlayBonusLevel();
    for (bool zero : {true, false}) {
        // The stored count is 3 throughout, so the buttons must follow the argument: true shows
        // the reward button, false the use button.
        player()->UpdateAllButton(zero);
        for (const auto& control : player()->destroyPlaces) {
            EXPECT_EQ(control->bReward->GetNode()->ActiveSelf(), zero);
            EXPECT_EQ(control->bUse->GetNode()->ActiveSelf(), !zero);
        }
    }
}

TEST_F(DestroyTest, NoControlBeforeLevelFour) {
    // PlayBonusLevel is fixed to level 4, so level 3 is started directly, with the same three
    // frames for the uncovered tiles to unlock.
    Play(3);
    h.Frames(3);
    for (const auto& m : map()->mahjongs)
        if (m && !m->isLock) {
            TouchTile(m.Get());
            break;
        }
    h.Frames(1);
    for (const auto& control : player()->destroyPlaces)
        EXPECT_FALSE(Active(control.Get()));
}

class LegendaryTest : public Testing::BonusScene {};

TEST_F(LegendaryTest, AUseGildsUpToFiveTilesWithTheChosenLegendary) {
    PlayBonusLevel();
    auto* legendary = BonusOnBar<Velmora::Legendary>();
    ASSERT_TRUE(legendary);
    // The window: bLegendary shows while there are uses and opens the choice.
    EXPECT_TRUE(Active(legendary->bLegendary.Get()));
    EXPECT_FALSE(Active(legendary->bReward.Get()));
    Touch(legendary->bLegendary.Get());
    ASSERT_TRUE(Active(play()->popupLegendary.Get()));
    auto buttons = play()->popupLegendary->GetComponentsInChildren<Velmora::LegendaryButton>();
    ASSERT_EQ(buttons.size(), 4u);
    Velmora::LegendaryButton* chosen = buttons[1];
    EXPECT_TRUE(Velmora::ADataManager::GetBool(chosen->UnlockKey(), false));
    EXPECT_TRUE(Active(chosen->bChoose.Get()));
    EXPECT_FALSE(Active(chosen->bUnlock.Get()));
    // Choosing closes the window and stores the monster on the player, which is where the use
    // below takes it from.
    Touch(chosen->bChoose.Get());
    EXPECT_FALSE(Active(play()->popupLegendary.Get()));
    EXPECT_EQ(player()->legendaryMonster.Get(), chosen->monster.Get());
    EXPECT_EQ(legendary->iconLegendary->sprite, chosen->monster->monsterIcon);

    Touch(legendary->bUse.Get());
    EXPECT_EQ(legendary->Count(), 2);
    EXPECT_FALSE(Active(play()->bannerBonuses.Get()));
    // Gives the gilding time to finish, so the scale check below sees tiles back at size 1.
    h.Seconds(0.8);
    int gilded = 0;
    for (const auto& m : map()->mahjongs) {
        if (!m->isLegendary) continue;
        ++gilded;
        EXPECT_EQ(m->monster.Get(), chosen->monster.Get());
        EXPECT_EQ(m->Picture(), chosen->monster->monsterIcon);
        EXPECT_NEAR(m->GetNode()->LocalScale().x, 1.0f, 1e-5f);
        auto* mesh = m->GetNode()->GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(mesh->materials[0].color, legendary->goldStroke);
        EXPECT_EQ(mesh->materials[1].color, legendary->gold);
    }
    // Draws is an upper bound; fewer gilded tiles are accepted, but at least one must have turned
    // for the use that was spent.
    EXPECT_GE(gilded, 1);
    EXPECT_LE(gilded, Velmora::Legendary::Draws);
    EXPECT_TRUE(Velmora::ADataManager::GetBool("UnlockSilverwings", false));
    // Gilded tiles keep their colours when they lock and unlock.
    for (const auto& m : map()->mahjongs)
        if (m->isLegendary) {
            // Both calls are made directly, so the colour checked is the one Unlock puts back,
            // whether or not other tiles cover this one.
            m->Lock();
            m->Unlock();
            EXPECT_EQ(m->GetNode()->GetComponent<Engine::MeshRenderer>()->materials[1].color,
                      legendary->gold);
        }
}

TEST_F(LegendaryTest, WithNoTileLeftToTurnItSaysSoAndSpendsNothing) {
    PlayBonusLevel();
    auto* legendary = BonusOnBar<Velmora::Legendary>();
    // Gives every tile the player's chosen legendary, which leaves nothing to draw. Only the
    // monster field is set, without Init, so the pictures stay as they were.
    for (const auto& m : map()->mahjongs)
        m->monster = player()->legendaryMonster;
    // Taken before the direct call: an equal count afterwards shows that no animation was started.
    const int tweens = Engine::Tweens::Count();
    legendary->SwitchToLegendary(); // nothing to draw: returns at once
    EXPECT_EQ(Engine::Tweens::Count(), tweens);
    Touch(legendary->bUse.Get());
    // The touch goes through the button, where a use would normally be paid; with nothing to gild
    // the count stays at 3.
    EXPECT_EQ(legendary->Count(), 3);
    EXPECT_EQ(LastNotice(), "NoTileToGild");
}

TEST_F(LegendaryTest, AtZeroTheRewardButtonTakesTheWindowButtonsPlace) {
    PlayBonusLevel(0);
    auto* legendary = BonusOnBar<Velmora::Legendary>();
    EXPECT_FALSE(Active(legendary->bLegendary.Get()));
    EXPECT_TRUE(Active(legendary->bReward.Get()));
    ScriptAds(true);
    Touch(legendary->bReward.Get());
    // The scripted reward arrives an update after the request. It lifts the count above 0, and the
    // two buttons trade places again.
    h.Frames(2);
    EXPECT_TRUE(Active(legendary->bLegendary.Get()));
    EXPECT_FALSE(Active(legendary->bReward.Get()));
}

} // namespace
