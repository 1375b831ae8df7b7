/*
 * Plays fights on the arena's board and checks who wins, when units start and stop, and in what
 * order a killing hit takes effect. Some tests let the fight run frame by frame until the level's
 * state changes; others start it, wait a frame for targets, then call the hit directly to control
 * the exact moment. Units have to stand on their places before the fight starts, because the
 * player's team is gathered at that point.
 */
#include "Engine/Tween/Tweens.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Tests/Game/Player/BattleArena.h"

#include <algorithm>
#include <optional>

namespace {

using Velmora::Monster;
using Velmora::States;

// Helpers shared by the tests: running a fight to its end, recording state changes, and checking
// units once stopped.
class BattleTest : public Testing::BattleArena {
protected:
    // Frames until the level leaves the playing state, at most limit seconds.
    void PlayOut(double limit = 30) {
        // Running into the limit is no failure here; it shows in the caller's check, where the
        // recorded changes lack the expected result.
        for (double t = 0; game()->state() == States::Playing && t < limit; t += Testing::Harness::Frame)
            h.Frames(1);
    }
    // Each state change in order, so comparing with a one-element list proves both the result and
    // that it came once.
    std::vector<States> changes;
    void RecordStates() {
        game()->onStateChange.AddListener([this](States s) { changes.push_back(s); });
    }
    // A stopped unit stands, and looks a quarter of the way towards the camera.
    void ExpectStopped(const Engine::Ref<Monster>& unit) {
        // Ends this helper only, not the calling test. The reference is empty once its unit has
        // been destroyed.
        ASSERT_TRUE(unit);
        EXPECT_FALSE(unit->_isFighting);
        EXPECT_FALSE(Walking(unit.Get()));
        Engine::LookAtConstraint* lookAt = unit->_lookAtConstraint.Get();
        ASSERT_TRUE(lookAt);
        EXPECT_FLOAT_EQ(lookAt->weight, 0.25f);
        EXPECT_EQ(lookAt->GetSource(0).sourceNode.Get(), cameraNode());
    }
    // Compares addresses without touching the unit, so it also works for one that has just died.
    static bool Listed(const std::vector<Engine::Ref<Monster>>& list, const Monster* unit) {
        return std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Raw() == unit; });
    }
};

// The Brute's 12 hit points last three hits of force 4 (8, 4, 0), while it needs four hits of
// force 3 to fell one Raptor of 10, so both Raptors are expected to survive.
TEST_F(BattleTest, TwoRaptorsBeatTheBruteAndStopFacingTheCamera) {
    Engine::Ref<Monster> a = OnPlace(0), b = OnPlace(2);
    RecordStates();
    h.Frames(1);
    map()->StartFight();
    EXPECT_TRUE(Played("Battle"));
    PlayOut();

    EXPECT_EQ(changes, std::vector<States>{States::Win});
    EXPECT_TRUE(map()->enemies.empty());
    EXPECT_EQ(Velmora::VLBehaviour::DATAMANAGER->GetLevel(), 2);
    EXPECT_GT(Punches(), 0);
    ExpectStopped(a);
    ExpectStopped(b);
    // Stopped for good: nothing moves any more.
    const glm::vec3 at = a->GetNode()->Position();
    h.Seconds(1);
    EXPECT_EQ(a->GetNode()->Position(), at);
}

TEST_F(BattleTest, AStrongBruteBeatsALoneRaptorAndStops) {
    Engine::Ref<Monster> a = OnPlace(1);
    Engine::Ref<Monster> brute = enemy(0);
    // Now 25 Raptor hits are needed, while the Raptor falls at the fourth it takes: 7, 4, 1, -2.
    brute->hp = 100;
    RecordStates();
    h.Frames(1);
    map()->StartFight();
    PlayOut();

    EXPECT_EQ(changes, std::vector<States>{States::Lose});
    EXPECT_TRUE(player()->playerTeam.empty());
    EXPECT_FALSE(a);
    // A defeat leaves the level number at 1, where a win moves it on to 2.
    EXPECT_EQ(Velmora::VLBehaviour::DATAMANAGER->GetLevel(), 1);
    ExpectStopped(brute);
}

TEST_F(BattleTest, TheBattleStartsTwoSecondsAfterTheTilePhaseEnds) {
    Monster* a = OnPlace(1);
    h.Frames(1);
    map()->EndMahjongPhase();
    // Checks on both sides of the two seconds, at 1.95 and 2.05, leave room for frame steps. The
    // team is still empty at the first, as it is filled only when the battle starts.
    h.Seconds(1.95);
    EXPECT_FALSE(a->_isFighting);
    EXPECT_TRUE(player()->playerTeam.empty());
    EXPECT_FALSE(Played("Battle"));
    h.Seconds(0.1);
    EXPECT_TRUE(a->_isFighting);
    EXPECT_TRUE(enemy(0)->_isFighting);
    ASSERT_EQ(player()->playerTeam.size(), 1u);
    EXPECT_EQ(player()->playerTeam[0].Get(), a);
    EXPECT_TRUE(Played("Battle"));
}

TEST_F(BattleTest, TheTeamIsEveryActiveDinosaurInPlaceOrder) {
    // Made in the order of places 2, 0, 1, so a team listed by creation would fail the order
    // checks below.
    Monster* last = OnPlace(2);
    Monster* first = OnPlace(0);
    Monster* hidden = OnPlace(1);
    hidden->GetNode()->SetActive(false);
    h.Frames(1);
    map()->StartFight();

    ASSERT_EQ(player()->playerTeam.size(), 2u);
    EXPECT_EQ(player()->playerTeam[0].Get(), first);
    EXPECT_EQ(player()->playerTeam[1].Get(), last);
    EXPECT_FALSE(hidden->_isFighting);
    for (Monster* unit : {first, last, enemy(0)}) {
        EXPECT_TRUE(unit->_isFighting);
        EXPECT_TRUE(Walking(unit));
        EXPECT_EQ(unit->_lookAtConstraint.Get(), unit->GetNode()->GetComponent<Engine::LookAtConstraint>());
        EXPECT_FLOAT_EQ(unit->_cs.weight, 1.0f) << "the template's source";
    }
}

TEST_F(BattleTest, AKillingHitDiesAndEndsTheLevelBeforeItsSoundAndEffect) {
    Monster* a = OnPlace(1);
    h.Frames(1);
    map()->StartFight();
    // Targets are chosen once the fight runs, so a frame has to pass before one can be read.
    h.Frames(1);
    Engine::Ref<Monster> victim = enemy(0);
    ASSERT_EQ(a->target.Get(), victim.Get());
    // Exactly one hit's worth, so the blow brings it to 0, the highest value that kills.
    victim->hp = a->force;
    const glm::vec3 at = victim->GetNode()->Position();

    // A snapshot taken inside the win notification, because by the time DealDamages returns the
    // sound and effects are already there.
    struct Seen {
        size_t enemies;
        std::vector<std::string> effects;
        int punches;
        bool attackerFighting;
    };
    // Stays empty unless the win is announced during the hit, which the first assertion below
    // relies on.
    std::optional<Seen> atWin;
    game()->onStateChange.AddListener([&](States s) {
        if (s == States::Win) atWin = Seen{map()->enemies.size(), Effects(), Punches(), a->_isFighting};
    });
    a->DealDamages();

    ASSERT_TRUE(atWin) << "the level is won inside the hit";
    EXPECT_EQ(atWin->enemies, 0u);
    EXPECT_TRUE(atWin->effects.empty());
    EXPECT_EQ(atWin->punches, 0);
    EXPECT_TRUE(atWin->attackerFighting) << "survivors stop after the win";
    EXPECT_EQ(victim->hp, 0);
    EXPECT_FALSE(a->_isFighting);
    // Names come in creation order, so this also shows that the death is handled before the hit's
    // own effect.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"DeathFx", "HitFx"}));
    EXPECT_EQ(Punches(), 1);
    // Both effects stand where the victim stood: it is removed only at the end of the frame.
    Engine::Node* board = map()->GetNode();
    // The newest children come last, so the final two are the death and hit effects.
    for (size_t i = board->ChildCount() - 2; i < board->ChildCount(); ++i)
        EXPECT_EQ(board->Child(i)->Position(), at + glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(victim);
    h.Frames(1);
    EXPECT_FALSE(victim);
}

TEST_F(BattleTest, TwoKillingHitsInOneFrameWinOnce) {
    Monster* a = OnPlace(0);
    Monster* b = OnPlace(2);
    RecordStates();
    h.Frames(1);
    map()->StartFight();
    h.Frames(1);
    Engine::Ref<Monster> brute = enemy(0);
    // Both have to aim at the same Brute, or the second hit would not land on a unit already dead.
    ASSERT_EQ(a->target.Get(), brute.Get());
    ASSERT_EQ(b->target.Get(), brute.Get());
    brute->hp = a->force;
    a->DealDamages();
    b->DealDamages(); // lands before the removal takes effect

    EXPECT_EQ(changes, std::vector<States>{States::Win});
    EXPECT_TRUE(map()->enemies.empty());
    // With force 4 the hit points go 4, 0, -4: the second hit still counts and plays its effects
    // again, but with the enemy already off the list it brings no second win.
    EXPECT_EQ(brute->hp, -b->force);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"DeathFx", "HitFx", "DeathFx", "HitFx"}));
    h.Frames(1);
    EXPECT_FALSE(brute);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(BattleTest, AUnitDiesAtZeroHitPointsOrBelow) {
    const struct {
        int hp;
        bool dies;
    } cases[] = {{1, false}, {0, true}, {-3, true}};
    // With a player unit and the board's own enemy listed, no death ends the level.
    player()->playerTeam.emplace_back(OnPlace(1));
    // The unit left alive by the first case stays on the board, so effects are counted as a
    // difference and the list is searched for this one unit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        Monster* unit = AddEnemy({0, 0, 8});
        unit->hp = c.hp;
        const size_t effects = Effects().size();
        unit->CheckDead();
        EXPECT_EQ(Listed(map()->enemies, unit), !c.dies);
        EXPECT_EQ(unit->GetNode()->PendingDestroy(), c.dies);
        EXPECT_EQ(Effects().size() - effects, c.dies ? 1u : 0u);
        h.Frames(1);
    }
    EXPECT_EQ(game()->state(), States::Playing);
}

TEST_F(BattleTest, AHitEventWithoutATargetOnlyShakesTheCamera) {
    Monster* a = OnPlace(1);
    h.Frames(1);
    // No fight has been started, so the unit has no target when the animation's hit event arrives.
    a->GetNode()->GetComponent<Velmora::MonsterAnim>()->HitTarget();
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Punches(), 0);
    EXPECT_EQ(enemy(0)->hp, 12);
    // The shake runs as a tween on the camera's node, which is how it can be seen here.
    EXPECT_TRUE(Engine::Tweens::IsTweening(cameraNode()));
}

} // namespace
