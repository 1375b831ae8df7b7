/*
 * Steps battle units through a fight frame by frame and checks their targets, movement, damage and
 * pictures. Most cases put a unit on a place, take an opponent from the map's enemies and run a
 * frame before the fight. They then call Fight on that one unit, or StartFight on the map to set
 * both sides going. Time then moves through h.Frames and h.Seconds, so an expectation holds for
 * the moment at which it stands. The last two cases load monster templates from the resource
 * directory and list their enemies by hand.
 */
#include "BuildPaths.h"
#include "Engine/Render/Renderer.h"
#include "Src/Scripts/MonsterAnim.h"
#include "Tests/Game/Player/BattleArena.h"
#include "Tests/Support/LogCapture.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace {

using Velmora::Monster;
using Velmora::States;

class BattleUnitTest : public Testing::BattleArena {};

TEST_F(BattleUnitTest, TargetChoiceTakesTheNearestOpponentWithinReach) {
    const struct {
        const char* what;
        std::vector<glm::vec3> offsets; // of the enemies from the unit, in list order
        int chosen;                     // -1: none
    } cases[] = {
        {"the nearest", {{0, 0, 5}, {0, 0, 2}, {3, 0, 1}}, 1},
        {"a tie goes to the earlier in the list", {{3, 0, 0}, {-3, 0, 0}, {0, 0, 3.5f}}, 0},
        {"exactly 100 away is out of reach", {{0, 0, 100}}, -1},
        {"99.99 away is in reach", {{0, 0, 100}, {0, 0, 99.99f}}, 1},
    };
    Monster* unit = OnPlace(1);
    h.Frames(1);
    unit->Fight();
    const glm::vec3 here = unit->GetNode()->Position();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the list is emptied; nodes of earlier cases are not destroyed here. The case with
        // no enemy in reach therefore also shows that the search goes by this list and not by what
        // stands in the scene.
        map()->enemies.clear();
        std::vector<Monster*> candidates;
        for (const glm::vec3& offset : c.offsets)
            candidates.push_back(AddEnemy(here + offset));
        // Clears what the previous case chose, so that an old target or an enabled look-at cannot
        // satisfy the checks below.
        unit->target = nullptr;
        unit->_lookAtConstraint->SetEnabled(false);
        unit->SetTarget();
        // A search that finds nothing leaves _clotherEnemy at its starting value, the full
        // SearchReach, and does not switch the look-at on.
        if (c.chosen < 0) {
            EXPECT_FALSE(unit->target);
            EXPECT_FLOAT_EQ(unit->_clotherEnemy, Monster::SearchReach);
            EXPECT_FALSE(unit->_lookAtConstraint->Enabled());
            continue;
        }
        Monster* expected = candidates[c.chosen];
        EXPECT_EQ(unit->target.Get(), expected);
        // In the first case the distances are 5, 2 and about 3.16, so index 1 wins and 2 is
        // stored. In the tie they are 3, 3 and 3.5: the second is not strictly closer, so index 0
        // stays.
        EXPECT_FLOAT_EQ(unit->_clotherEnemy, glm::distance(here, expected->GetNode()->Position()));
        EXPECT_EQ(unit->_lookAtConstraint->GetSource(0).sourceNode.Get(), expected->GetNode());
        EXPECT_TRUE(unit->_lookAtConstraint->Enabled());
    }
}

TEST_F(BattleUnitTest, AnEnemySkipsGoneUnitsAndChoosesAgainWhenItsTargetIsGone) {
    Monster* a = OnPlace(0);
    Monster* b = OnPlace(2);
    h.Frames(1);
    map()->StartFight();
    Monster* brute = enemy(0);
    h.Frames(1);
    EXPECT_EQ(brute->target.Get(), a) << "both stand as far away: the first in the team";

    // The target reference empties by itself once the node is gone. The unit spends one frame
    // without a target and searches again in the next, which is why the two frames are checked
    // apart.
    h.world.Destroy(a->GetNode());
    h.Frames(1);
    EXPECT_FALSE(brute->target);
    EXPECT_EQ(player()->playerTeam.size(), 2u) << "destroyed, not killed: still listed";
    h.Frames(1);
    // The destroyed unit's entry still comes first in the team list, so the search has to pass
    // over it to reach this one.
    EXPECT_EQ(brute->target.Get(), b);
}

TEST_F(BattleUnitTest, AUnitWalksWhenExactlyAtRangeAndAttacksAHairCloser) {
    Monster* unit = OnPlace(1);
    Monster* brute = enemy(0);
    h.Frames(1);
    Engine::Node* self = unit->GetNode();
    const glm::vec3 start = self->Position();
    unit->Fight();
    h.Frames(1);
    ASSERT_EQ(unit->target.Get(), brute);
    EXPECT_EQ(self->Position(), start) << "no step in the frame that searches";

    // The range test is strict: a distance equal to range still counts as too far, so the unit
    // takes a step and its attack stays available.
    brute->GetNode()->SetPosition(start + glm::vec3(0, 0, unit->range));
    h.Frames(1);
    // Speed is the distance covered in 1/60 s. Multiplying the frame's length by 60 scales it, so
    // a frame of exactly 1/60 s would move the unit by speed itself.
    EXPECT_NEAR(self->Position().z - start.z, unit->speed * Testing::Harness::Frame * 60, 1e-4);
    EXPECT_TRUE(unit->_canAttack);

    // Undoes the step just taken; otherwise the gap would be smaller than range - 0.001 and the
    // check would no longer sit right at the limit.
    self->SetPosition(start);
    brute->GetNode()->SetPosition(start + glm::vec3(0, 0, unit->range - 0.001f));
    h.Frames(1);
    EXPECT_EQ(self->Position(), start);
    // False means that an attack has started and its cooldown is running.
    EXPECT_FALSE(unit->_canAttack);
    EXPECT_TRUE(unit->_animator->IsInState("attack"));
}

TEST_F(BattleUnitTest, AttacksLandThroughTheAnimationOnTheCooldownAndStopForGood) {
    Monster* unit = OnPlace(1);
    Monster* brute = enemy(0);
    // Enough health to outlast the hits counted here, so the target does not die and change the
    // outcome.
    brute->hp = 1000;
    h.Frames(1);
    Engine::Node* self = unit->GetNode();
    brute->GetNode()->SetPosition(self->Position() + glm::vec3(0, 0, 0.5f));
    unit->Fight();
    h.Frames(2); // search, then the first attack starts
    EXPECT_FALSE(unit->_canAttack);
    EXPECT_EQ(brute->hp, 1000) << "the damage waits for the impact";
    // Counted from the first attack, hits land at about 0.15 s and 0.65 s. The third attack would
    // start at about 1.0 s, so at 0.9 s there are two hits and the second cooldown is still
    // running.
    h.Seconds(0.9);
    EXPECT_EQ(brute->hp, 1000 - 2 * unit->force) << "attacks 0.5 s apart, each hitting 0.15 s in";
    EXPECT_FALSE(unit->_canAttack);

    // Stopping falls inside that second cooldown, which ends about 0.1 s later. The unit may then
    // attack again by its flag, yet the longer wait below must bring neither damage nor a step.
    unit->Stop();
    const glm::vec3 at = self->Position();
    h.Seconds(0.3);
    EXPECT_TRUE(unit->_canAttack) << "the pending cooldown still ends";
    h.Seconds(1.5);
    EXPECT_EQ(brute->hp, 1000 - 2 * unit->force);
    EXPECT_EQ(self->Position(), at);
    EXPECT_FALSE(unit->_animator->IsInState("attack"));
}

TEST_F(BattleUnitTest, PicturesStayUprightBobLungeAndFlash) {
    Monster* unit = OnPlace(1);
    Monster* brute = enemy(0);
    brute->hp = 1000;
    // The battle's growth moves the picture on purpose; here only the turn is under test.
    unit->GetNode()->GetComponent<Velmora::MonsterAnim>()->battleGrowth = 1.0f;
    h.Frames(1);
    Engine::Node* self = unit->GetNode();
    Engine::Node* body = self->Find("Body");
    Engine::Node* shadow = self->Find("Shadow");
    // The picture's offset from its unit before any turn. Subtracting it later leaves just the
    // movement that the animation adds.
    const glm::vec3 rest = body->Position() - self->Position();
    const glm::quat shadowRest = shadow->Rotation();
    auto* bruteBody = brute->GetNode()->Find("Body")->GetComponent<Engine::SpriteRenderer>();
    const Engine::Color bruteRest = bruteBody->color; // an enemy's own wash
    // Off to the side: the unit turns a quarter round and walks along +x.
    brute->GetNode()->SetPosition(self->Position() + glm::vec3(3, 0, 0));
    unit->Fight();

    float bob = 0, lunge = 0, drift = 0;
    int flashes = 0, lastHp = brute->hp;
    double lastHit = -1;
    bool clearedAfterFlash = false;
    for (int frame = 0; frame < 150; ++frame) {
        h.Frames(1);
        // The unit walks along +x, so x holds the lunge, y the bob and z any sideways slip. A
        // picture that turned with its unit would show up in z.
        const glm::vec3 offset = body->Position() - self->Position() - rest;
        drift = std::max(drift, std::abs(offset.z));
        if (unit->_animator->IsInState("walk")) bob = std::max(bob, offset.y);
        if (unit->_animator->IsInState("attack")) lunge = std::max(lunge, offset.x);
        // The angle between the shadow's present and first world rotation, checked in each frame
        // so that a brief tilt during the quarter turn is caught too.
        EXPECT_LT(glm::angle(shadow->Rotation() * glm::inverse(shadowRest)), 1e-3f);
        // A drop in health since the last frame marks a hit. The colour is read in that same
        // frame, so a flash that began a frame late would not be counted.
        if (brute->hp < lastHp) {
            lastHp = brute->hp;
            lastHit = h.world.GameTime();
            flashes += bruteBody->color != bruteRest;
        } else if (lastHit >= 0 && h.world.GameTime() - lastHit > 0.2) {
            // With attacks 0.5 s apart, the time from 0.2 s after a hit until the next one is left
            // for the colour to return. One such frame is enough.
            clearedAfterFlash = clearedAfterFlash || bruteBody->color == bruteRest;
        }
    }
    // The absolute value accepts either direction along x; only the axis is tested.
    EXPECT_GT(std::abs(glm::dot(self->Forward(), glm::vec3(1, 0, 0))), 0.999f) << "turned to the side";
    EXPECT_LT(drift, 1e-4f) << "the picture keeps its place while the unit turns";
    EXPECT_GT(bob, 0.04f);
    EXPECT_GT(lunge, 0.2f);
    EXPECT_GT(flashes, 0);
    // Lost health divided by force gives the number of hits: with a force of 10, a fall from 1000
    // to 970 would need three flashes.
    EXPECT_EQ(flashes, (1000 - lastHp) / unit->force) << "every hit flashes";
    EXPECT_TRUE(clearedAfterFlash);
}

TEST_F(BattleUnitTest, RosterUnitsFightThroughTheirOwnAnimations) {
    // The shipped dinosaur templates: controller, impact event, look-at and effects.
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    // Capturing starts before the templates load, so warnings from loading count as well as those
    // from the fight.
    Testing::LogCapture log;
    auto* fast = Velmora::AResourcesManager::Load<Monster>("Monsters/Monster1");
    auto* slow = Velmora::AResourcesManager::Load<Monster>("Monsters/Monster7");
    ASSERT_TRUE(fast && slow);
    Engine::Node* place = player()->places[1].Get();
    h.world.Instantiate(*fast, place, place->Position(), place->Rotation());
    Engine::Ref<Monster> foe = h.world.Instantiate(*slow, map()->enemiesParent.Get(), glm::vec3(1, 0, 2));
    foe->isEnemy = true;
    // Instantiating under the enemies' parent is followed by listing by hand, because targets are
    // looked for in this list.
    map()->enemies.emplace_back(foe.Get());
    Engine::Ref<Monster> brute = enemy(0);
    h.world.Destroy(brute->GetNode());
    // The new foe was appended, so the arena's own enemy is still the first entry. Erasing it
    // leaves the foe as the only opponent to beat.
    map()->enemies.erase(map()->enemies.begin());
    h.Frames(1);
    map()->StartFight();
    // The limit of 3600 frames turns a fight that never ends into a failed check below instead of
    // an endless loop.
    for (int frame = 0; frame < 60 * 60 && game()->state() == States::Playing; ++frame)
        h.Frames(1);

    EXPECT_NE(game()->state(), States::Playing);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0)
        << (log.lines.empty() ? "" : log.lines[0].message);
    h.Seconds(1);
    Engine::Node* board = map()->GetNode();
    for (size_t i = 0; i < board->ChildCount(); ++i) {
        EXPECT_NE(board->Child(i)->Name(), "Hit") << "hit and death effects remove themselves";
        EXPECT_NE(board->Child(i)->Name(), "Death");
        EXPECT_NE(board->Child(i)->Name(), "Fallen") << "a fallen unit's picture fades away";
    }
}

TEST_F(BattleUnitTest, RosterUnitsShowTheirSideAndGrowAboutTheirFeetInTheFight) {
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    auto* kind = Velmora::AResourcesManager::Load<Monster>("Monsters/Monster4");
    ASSERT_TRUE(kind);
    Engine::Node* place = player()->places[1].Get();
    Monster* ours = h.world.Instantiate(*kind, place, place->Position(), place->Rotation());
    Monster* theirs = h.world.Instantiate(*kind, map()->enemiesParent.Get(), glm::vec3(0));
    // Far ahead on the same level, so the unit walks straight on.
    theirs->GetNode()->SetPosition(ours->GetNode()->Position() + glm::vec3(0, 0, 40));
    theirs->isEnemy = true;
    map()->enemies.emplace_back(theirs);
    h.Frames(2);
    struct Look {
        Engine::Color ring;
        bool mirrored;
        glm::vec3 shadow, body;
        float scale;
    };
    auto look = [](Monster* unit) {
        // Positions are taken relative to the unit, so the looks before and after can be compared
        // although it has walked on in between.
        Engine::Node* node = unit->GetNode();
        return Look{node->Find("Ring")->GetComponent<Engine::SpriteRenderer>()->color,
                    node->Find("Body")->GetComponent<Engine::SpriteRenderer>()->flipX,
                    node->Find("Shadow")->Position() - node->Position(),
                    node->Find("Body")->Position() - node->Position(), node->Find("Body")->LocalScale().x};
    };
    auto* anim = ours->GetNode()->GetComponent<Velmora::MonsterAnim>();
    // From here on the local enemy hides the fixture's enemy() function.
    const Look before = look(ours), enemy = look(theirs);
    EXPECT_EQ(before.ring, anim->playerColor);
    EXPECT_EQ(enemy.ring, anim->enemyColor);
    EXPECT_FALSE(before.mirrored);
    EXPECT_TRUE(enemy.mirrored) << "the enemy faces the player's side";
    EXPECT_FLOAT_EQ(before.scale, 1.0f) << "no growth on a place during the tile phase";

    map()->StartFight();
    h.Seconds(1);
    const Look after = look(ours);
    EXPECT_FLOAT_EQ(after.scale, anim->battleGrowth);
    // Growth about the picture's centre would push the feet down; an unchanged shadow height
    // together with a higher centre shows that it scales from the ground.
    EXPECT_NEAR(after.shadow.y, before.shadow.y, 1e-4f) << "the feet stay on the ground";
    // The picture's centre rises with its size (the walk's bob only adds to it).
    EXPECT_GT(after.body.y - after.shadow.y, 0.95f * anim->battleGrowth * (before.body.y - before.shadow.y));
}

} // namespace
