/*
 * Runs sequences of waits and callbacks on a component and checks when each callback fires. A test
 * starts a sequence on the owner, then moves time forward through the harness by frames or seconds
 * and reads locals that the callbacks changed. The callbacks capture those locals by reference, so
 * the locals have to outlive the stepping. The harness and its world are built anew for each test,
 * so a sequence left unfinished does not reach the next one.
 */
#include "Engine/Component.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>

namespace {

class Owner : public Engine::Component {
    ENGINE_COMPONENT(Owner)
};

struct SequenceTest : ::testing::Test {
    Testing::Harness h;
    // Built from h, so h has to stay declared first: members are initialised in declaration order.
    Owner* owner = h.world.CreateNode("owner")->AddComponent<Owner>();
};

TEST_F(SequenceTest, ZeroWaitEndsInALaterFrame) {
    int runs = 0;
    owner->StartSequence(Engine::Sequence().Wait(0).Then([&] { ++runs; }));
    EXPECT_EQ(runs, 0);
    h.Frames(1);
    EXPECT_EQ(runs, 1);
    h.Frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(SequenceTest, LeadingCallsRunAtStart) {
    std::vector<int> order;
    owner->StartSequence(
        Engine::Sequence().Then([&] { order.push_back(1); }).WaitFrame().Then([&] { order.push_back(2); }));
    EXPECT_EQ(order, std::vector<int>{1});
    h.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SequenceTest, GameClockWaitFollowsTimeScaleAndRealClockDoesNot) {
    bool game = false, real = false;
    owner->StartSequence(Engine::Sequence().Wait(0.5f).Then([&] { game = true; }));
    owner->StartSequence(Engine::Sequence().WaitRealtime(0.5f).Then([&] { real = true; }));
    // No time has passed yet, so the game clock stops with the whole 0.5 s still to wait.
    h.world.SetTimeScale(0);
    h.Seconds(1.0);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    h.world.SetTimeScale(1);
    // 0.4 s is short of the 0.5 s wait; the 0.2 s after it makes 0.6 s and passes it.
    h.Seconds(0.4);
    EXPECT_FALSE(game);
    h.Seconds(0.2);
    EXPECT_TRUE(game);
}

TEST_F(SequenceTest, HalfSpeedDoublesAGameClockWait) {
    bool done = false;
    owner->StartSequence(Engine::Sequence().Wait(1.0f).Then([&] { done = true; }));
    h.world.SetTimeScale(0.5f);
    // At half speed 1.9 s give 0.95 s of game time, and 2.1 s give 1.05 s.
    h.Seconds(1.9);
    EXPECT_FALSE(done);
    h.Seconds(0.2);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, StoppingDeactivatingOrDestroyingCancels) {
    struct Case {
        const char* name;
        std::function<void(Owner*, Engine::SequenceId, Testing::Harness&)> cancel;
    };
    std::vector<Case> cases = {
        {"stop one", [](Owner* o, Engine::SequenceId id, Testing::Harness&) { o->StopSequence(id); }},
        {"stop all", [](Owner* o, Engine::SequenceId, Testing::Harness&) { o->StopAllSequences(); }},
        {"deactivate",
         [](Owner* o, Engine::SequenceId, Testing::Harness&) { o->GetNode()->SetActive(false); }},
        {"disable", [](Owner* o, Engine::SequenceId, Testing::Harness&) { o->SetEnabled(false); }},
        {"destroy", [](Owner* o, Engine::SequenceId, Testing::Harness& h) { h.world.Destroy(o->GetNode()); }},
    };
    for (auto& c : cases) {
        Owner* o = h.world.CreateNode(c.name)->AddComponent<Owner>();
        bool ran = false;
        auto id = o->StartSequence(Engine::Sequence().Wait(0.1f).Then([&] { ran = true; }));
        c.cancel(o, id, h);
        // Well past the 0.1 s wait, so a sequence that was still alive would have run by now.
        h.Seconds(0.5);
        EXPECT_FALSE(ran) << c.name;
    }
}

TEST_F(SequenceTest, WaitUntilAndWhileLoop) {
    int ticks = 0;
    bool open = true;
    owner->StartSequence(Engine::Sequence().While(
        [&] { return open; }, [&](Engine::Sequence& s) { s.WaitFrame().Then([&] { ++ticks; }); }));
    h.Frames(3);
    EXPECT_EQ(ticks, 3);
    open = false;
    h.Frames(3);
    EXPECT_EQ(ticks, 4); // the round already waiting finishes; no new round starts
}

TEST_F(SequenceTest, InactiveComponentStartsNothing) {
    owner->GetNode()->SetActive(false);
    bool ran = false;
    // An id of 0 means nothing was started; even a leading call, which otherwise runs at once, is
    // skipped.
    EXPECT_EQ(owner->StartSequence(Engine::Sequence().Then([&] { ran = true; })), 0u);
    EXPECT_FALSE(ran);
}

} // namespace
