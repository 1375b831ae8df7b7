/*
 * Builds a small unit from a JSON template, steps a test world in fixed frames and checks which
 * state its animator is in, how far it has played and which events it raised. Unit makes the copy
 * that the tests drive and points recorder at the component that hears its events. Parameters set
 * between frames take effect in the next step, which first picks a transition and then plays its
 * own time, so a newly entered state already stands at 0.0625 s after one frame.
 */
#include "Engine/Animation/Animator.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Animator;
using Engine::Node;

// Takes the events named in `handles` and records the frame each arrived in.
class EventRecorder : public Engine::Component {
    ENGINE_COMPONENT(EventRecorder)
public:
    // A test that empties this set leaves the events without a receiver, because the handler then
    // answers false.
    std::set<std::string> handles{"HitTarget", "Step"};
    std::vector<std::string> heard;
    std::vector<long long> frames;
    bool throws = false;

    bool OnAnimationEvent(const std::string& function) override {
        if (!handles.count(function)) return false;
        // The event is recorded before the throw, so a throwing receiver still counts what it
        // heard.
        heard.push_back(function);
        frames.push_back(GetWorld()->FrameCount());
        if (throws) throw std::runtime_error("broken receiver");
        return true;
    }
};

// A unit's controller: idle and walk on the bool "walk", attack from anywhere on the trigger
// "attack" with its impact a quarter second in, then back to walk or idle.
constexpr const char* UnitTemplate = R"({
  "name": "unit",
  "components": [{
    "type": "Animator",
    "parameters": [{"name": "walk"}, {"name": "attack", "trigger": true}],
    "states": [
      {"name": "Idle", "duration": 1},
      {"name": "Walk", "duration": 0.5, "events": [{"time": 0.25, "function": "Step"}, {"time": 0, "function": "Step"}]},
      {"name": "Attack", "duration": 0.5, "loop": false, "events": [{"time": 0.25, "function": "HitTarget"}]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": ["walk"]},
      {"from": "Walk", "to": "Idle", "conditions": ["!walk"]},
      {"to": "Attack", "conditions": ["attack"]},
      {"from": "Attack", "to": "Walk", "exitTime": 1, "conditions": ["walk"]},
      {"from": "Attack", "to": "Idle", "exitTime": 1}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // One frame is 0.0625 s, so 4 frames reach 0.25 s and 8 frames reach 0.5 s exactly, with no
    // rounding to push an event into the next frame.
    static constexpr double Dt = 1.0 / 16; // exact in binary, so event times land on frames

    void SetUp() override {
        // The component types have to be registered before a template is built, since the JSON
        // names them as text.
        Engine::RegisterEngineComponents();
        Engine::ComponentRegistry::Register<EventRecorder>();
    }

    // A unit copied from its template into the scene, as the game makes them.
    Animator* Unit(const std::string& json = UnitTemplate) {
        original = Engine::Templates::Build(nlohmann::ordered_json::parse(json), "unit.json");
        // The recorder is added to the original, so the copy gets one of its own. The pointer kept
        // below is to the copy's recorder, as the original is not in the world and hears nothing.
        original->AddComponent<EventRecorder>();
        Node* unit = h.world.Instantiate(*original);
        recorder = unit->GetComponent<EventRecorder>();
        return unit->GetComponent<Animator>();
    }
    void Frames(int n) { h.Frames(n, Dt); }

    std::unique_ptr<Node> original;
    EventRecorder* recorder = nullptr;
    Testing::Harness h;
};

TEST_F(AnimatorTest, TheWalkBoolMovesBetweenIdleAndWalkInTheNextAnimationStep) {
    Animator* a = Unit();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetBool("walk", true);
    EXPECT_TRUE(a->GetBool("walk"));
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Frames(1);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0625f);
    Frames(3);
    // Four frames since the walk began make 0.25 s, half of its 0.5 s.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);

    a->SetBool("walk", false);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0625f);
}

TEST_F(AnimatorTest, TheAttackTriggerIsUsedOnceAndTheAttackReturnsByTheWalkBool) {
    // The attack has two ways out at its end, and the one to Walk is listed first with a
    // condition. Running both values shows that it is taken when the bool is set and that Idle
    // follows otherwise.
    for (bool walking : {true, false}) {
        Animator* a = Unit();
        a->SetBool("walk", walking);
        Frames(1);
        a->SetTrigger("attack");
        EXPECT_TRUE(a->GetBool("attack"));
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), "Attack");
        EXPECT_FALSE(a->GetBool("attack")) << "the transition consumes its trigger";
        Frames(7); // 0.5 s into a 0.5 s attack: it has ended
        EXPECT_EQ(a->CurrentStateName(), "Attack");
        EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);
        // Transitions are chosen before time moves on, so the attack stands at its end for one
        // frame and is left only in the next.
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), walking ? "Walk" : "Idle");
        Frames(20);
        EXPECT_EQ(a->CurrentStateName(), walking ? "Walk" : "Idle") << "no attack without a new trigger";
    }
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanUseItOrItIsReset) {
    Animator* a = Unit();
    a->SetTrigger("attack");
    a->ResetTrigger("attack");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    // Set during an attack: that attack plays on, and the next one starts when it is over.
    a->SetTrigger("attack");
    // Four frames bring the attack to 0.25 s, which raises its first impact.
    Frames(4);
    a->SetTrigger("attack");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    // Five frames of 0.0625 s without a restart: the transition from anywhere does not lead from
    // Attack back into itself, so the trigger stays set.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.3125f);
    // Three frames reach 0.5 s and the fourth enters Idle. The waiting trigger then needs one more
    // frame to start the next attack.
    Frames(4); // ended; leaves for idle
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0625f);
    EXPECT_EQ(recorder->heard.size(), 1u);
    // The second attack goes from 0.0625 s to 0.25 s, where its own impact falls.
    Frames(3);
    EXPECT_EQ(recorder->heard.size(), 2u) << "one impact per attack";
}

TEST_F(AnimatorTest, TheImpactEventCallsTheNodesComponentsAtItsTimeOnce) {
    Animator* a = Unit();
    Frames(2);
    a->SetTrigger("attack");
    Frames(3); // 0.1875 s into the attack
    EXPECT_TRUE(recorder->heard.empty());
    Frames(1); // 0.25 s
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"HitTarget"}));
    Frames(30);
    EXPECT_EQ(recorder->heard.size(), 1u) << "a state that does not loop raises its events once";
}

TEST_F(AnimatorTest, ALoopingStateRaisesItsEventsInEveryCycleIncludingTimeZero) {
    Animator* a = Unit();
    a->SetBool("walk", true);
    Frames(16); // one second: two cycles of 0.5 s, events at 0 and 0.25 in each, and the third cycle's 0
    ASSERT_FALSE(recorder->frames.empty());
    std::vector<long long> offsets; // frames after the one that entered the walk
    for (long long f : recorder->frames)
        offsets.push_back(f - recorder->frames[0]);
    // The entering frame raises the event at time 0 and ends at 0.0625 s. The event at 0.25 s
    // comes 3 frames later, and from there one follows every 4 frames: 0.5 s at 7, 0.75 s at 11
    // and 1 s at 15.
    EXPECT_EQ(offsets, (std::vector<long long>{0, 3, 7, 11, 15}));

    // A step longer than a cycle still raises every event it passes, in order.
    recorder->frames.clear();
    a->speed = 20; // 1.25 s of animation per frame
    Frames(1);
    // The step runs from 1 s to 2.25 s and passes the events at 1.25, 1.5, 1.75, 2 and 2.25 s. The
    // one at 1 s was already raised and does not come again.
    EXPECT_EQ(recorder->frames.size(), 5u);
}

TEST_F(AnimatorTest, TheAnimationClockIsTheScaledGameClock) {
    Animator* a = Unit();
    a->SetBool("walk", true);
    Frames(1);
    h.world.SetTimeScale(0);
    Frames(10);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0625f);
    h.world.SetTimeScale(2);
    Frames(1);
    // At double speed one frame adds 0.125 s to the 0.0625 s that stood still during the pause.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.1875f);

    h.world.SetTimeScale(1);
    a->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.1875f) << "a disabled animator stands still";
    a->SetEnabled(true);
    Frames(1);
    // Only the one enabled frame is added, so the disabled time is not caught up.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
}

TEST_F(AnimatorTest, EventsReachOnlyLiveComponentsOfTheSameNodeAndAThrowIsLogged) {
    Animator* a = Unit();
    Node* unit = a->GetNode();
    auto* second = unit->AddComponent<EventRecorder>();
    auto* disabled = unit->AddComponent<EventRecorder>();
    // The disabled recorder sits on the same node and the child's recorder is enabled, so each
    // rules out one wrong way of delivering events.
    disabled->SetEnabled(false);
    auto* child = h.world.CreateNode("child", unit)->AddComponent<EventRecorder>();
    recorder->throws = true;

    Testing::LogCapture log;
    a->SetTrigger("attack");
    // The impact falls in the fourth frame, and the fifth shows that a throw does not make it come
    // again.
    Frames(5);
    EXPECT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(second->heard.size(), 1u) << "the others still hear it after a throw";
    EXPECT_TRUE(disabled->heard.empty());
    EXPECT_TRUE(child->heard.empty());
    EXPECT_TRUE(log.Contains("animation event \"HitTarget\" threw: broken receiver"));
}

TEST_F(AnimatorTest, AnEventNobodyTakesIsReportedOncePerAnimator) {
    Animator* a = Unit();
    recorder->handles = {};
    Testing::LogCapture log;
    a->SetBool("walk", true);
    // The walk raises its event five times in these 16 frames, yet only one warning may be logged.
    Frames(16);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("animation event \"Step\" has no receiver"));
}

// The four mistakes are setting an unknown bool, using a trigger as a bool, using a bool as a
// trigger and reading an unknown name. Each gives one warning, and the read answers false.
TEST_F(AnimatorTest, MisusedParametersWarnAndChangeNothing) {
    Animator* a = Unit();
    Testing::LogCapture log;
    a->SetBool("run", true);
    a->SetBool("attack", true);
    a->SetTrigger("walk");
    EXPECT_FALSE(a->GetBool("jump"));
    EXPECT_TRUE(log.Contains("parameter \"run\" does not exist"));
    EXPECT_TRUE(log.Contains("parameter \"attack\" is not a bool"));
    EXPECT_TRUE(log.Contains("parameter \"walk\" is not a trigger"));
    EXPECT_TRUE(log.Contains("parameter \"jump\" does not exist"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 4);
    // Had a misused call set its parameter after all, this step would have left Idle for Walk or
    // Attack.
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BrokenTransitionsAreReportedAndLeftOutAndTheRestWork) {
    // The capture starts before the unit is made because the broken entries are reported while it
    // is being set up.
    Testing::LogCapture log;
    Animator* a = Unit(R"({"name": "unit", "components": [{"type": "Animator",
        "parameters": [{"name": "walk"}, {"name": "attack", "trigger": true}],
        "states": [{"name": "Idle"}, {"name": "Walk"}],
        "defaultState": "Sleep",
        "transitions": [{"from": "Idle", "to": "Run", "conditions": ["walk"]},
                        {"from": "Idle", "to": "Walk", "conditions": ["!attack"]},
                        {"from": "Idle", "to": "Walk", "conditions": ["fly"]},
                        {"from": "Idle", "to": "Walk", "conditions": ["walk"]}]}]})");
    EXPECT_TRUE(log.Contains("default state \"Sleep\" does not exist"));
    EXPECT_TRUE(log.Contains("transition \"Idle\" -> \"Run\" names a state that does not exist"));
    EXPECT_TRUE(log.Contains("invalid condition \"!attack\""));
    EXPECT_TRUE(log.Contains("invalid condition \"fly\""));
    // With an unknown default state the animator begins in Idle, the first in the list.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Frames(1);
    // The attack trigger is not set, so a kept "!attack" condition would have held at once and
    // moved to Walk. Staying in Idle shows that the transition was dropped and not just stripped
    // of its condition.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetBool("walk", true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
}

} // namespace

namespace {

// When a sleeping loop must wake for an animator: its next event or exit time, never for a
// state that only loops without events.
TEST_F(AnimatorTest, ItsNextChangeIsTheNextEventOrExitTime) {
    Animator* a = Unit();
    Frames(1);
    EXPECT_TRUE(std::isinf(a->SecondsToNextChange())) << "idle without events waits for a parameter";
    a->SetBool("walk", true);
    // The bool is set but no frame has run, so the change is due now and the answer is 0, even
    // though the state is still Idle.
    EXPECT_EQ(a->SecondsToNextChange(), 0) << "a transition holds";
    Frames(1); // enters the walk and plays one step of it
    EXPECT_NEAR(a->SecondsToNextChange(), 0.25 - Dt, 1e-6) << "the step at 0.25 s";
    Frames(4);
    // Five frames make 0.3125 s, past the event at 0.25 s, so the next one is time 0 of the
    // following cycle, 0.1875 s away.
    EXPECT_NEAR(a->SecondsToNextChange(), 0.5 - 5 * Dt, 1e-6) << "the next cycle's step at 0.5 s";
    a->SetTrigger("attack");
    EXPECT_EQ(a->SecondsToNextChange(), 0);
    Frames(2);
    ASSERT_EQ(a->CurrentStateName(), "Attack");
    a->SetBool("walk", false);
    // Two frames into the attack, 0.125 s remain until the impact at 0.25 s. The waiting exit at
    // 0.5 s is later, so the nearer of the two is given.
    EXPECT_NEAR(a->SecondsToNextChange(), 0.25 - 2 * Dt, 1e-6) << "the impact";
    Frames(4);
    // Six frames make 0.375 s. The impact is behind and does not repeat, which leaves the 0.125 s
    // to the exit.
    EXPECT_NEAR(a->SecondsToNextChange(), 0.5 - 6 * Dt, 1e-6) << "the exit time back to idle";
    a->speed = 0;
    EXPECT_TRUE(std::isinf(a->SecondsToNextChange())) << "a stopped animator never gets there";
}

} // namespace
