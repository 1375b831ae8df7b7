// The world's "when does a frame next have work" answer, which lets a window sleep.
#include "Engine/Component.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Does no work of its own; it only gives sequences an owner and tweens a node.
class Owner : public Engine::Component {
    ENGINE_COMPONENT(Owner)
};

struct IdleQueryTest : ::testing::Test {
    Testing::Harness h;
    // Must stay below h, because members are initialized in order and this one uses h.world.
    Owner* owner = h.world.CreateNode("owner")->AddComponent<Owner>();
    double Due() const { return h.world.SecondsUntilDue(); }
};

TEST_F(IdleQueryTest, NothingScheduledIsDueOnlyOnInput) {
    EXPECT_EQ(Due(), 0) << "the new component's start is due";
    // Runs the pending start, after which nothing is left to do. The other tests begin with the
    // same frame to get this quiet state.
    h.Frames(1);
    EXPECT_TRUE(std::isinf(Due()));
}

TEST_F(IdleQueryTest, SequenceWaitsAreDueWhenTheyEndOnTheirClock) {
    h.Frames(1);
    owner->StartSequence(Engine::Sequence().Wait(2).Then([] {}));
    EXPECT_NEAR(Due(), 2, 1e-6) << "the wait begins when the sequence starts";
    // Two game seconds at half speed take 2 / 0.5 = 4 real seconds, and the answer is in real
    // seconds.
    h.world.SetTimeScale(0.5f);
    EXPECT_NEAR(Due(), 4, 1e-6) << "game seconds pass at half speed";
    h.world.SetTimeScale(0);
    EXPECT_TRUE(std::isinf(Due())) << "a stopped game clock never gets there";
    owner->StartSequence(Engine::Sequence().WaitRealtime(1).Then([] {}));
    h.Frames(1);
    EXPECT_NEAR(Due(), 1 - Testing::Harness::Frame, 1e-6) << "real time goes on";
    owner->StartSequence(Engine::Sequence().WaitUntil([] { return false; }));
    h.Frames(1);
    EXPECT_EQ(Due(), 0) << "a condition is checked every frame";
}

TEST_F(IdleQueryTest, TweensAreDueWhileTheyRunAndAfterTheirDelay) {
    h.Frames(1);
    // Delay 3 and duration 1 make the tween move from 3 s to 4 s. The checks fall at 3.2 s, in
    // mid-motion, and at 4.4 s, after its end.
    Engine::Tweens::Scale(owner->GetNode(), 2.0f, 1.0f).SetDelay(3);
    EXPECT_NEAR(Due(), 3, 1e-6);
    h.Seconds(3.2);
    EXPECT_EQ(Due(), 0);
    h.Seconds(1.2);
    EXPECT_TRUE(std::isinf(Due()));
}

TEST_F(IdleQueryTest, AWakeRequestIsDueAtItsTimeAndSpentOnce) {
    h.Frames(1);
    h.world.WakeAt(h.world.GameTime() + 1.5);
    EXPECT_NEAR(Due(), 1.5, 1e-6);
    // Passes the requested time by 0.1 s; a request that was not used up would still be due.
    h.Seconds(1.6);
    EXPECT_TRUE(std::isinf(Due()));
}

TEST_F(IdleQueryTest, TheFrameAfterAWaitCatchesUpOnTheWholeWait) {
    h.Frames(1);
    h.clock.Advance(5);
    h.world.Step();
    EXPECT_FLOAT_EQ(h.world.DeltaTime(), h.world.MaxDeltaTime()) << "frames are capped";
    h.clock.Advance(5);
    // Has to come before the Step it applies to. It lifts the cap for that one frame, so the next
    // 5 s gap is capped again.
    h.world.ResumeAfterWait();
    h.world.Step();
    EXPECT_FLOAT_EQ(h.world.DeltaTime(), 5);
    h.clock.Advance(5);
    h.world.Step();
    EXPECT_FLOAT_EQ(h.world.DeltaTime(), h.world.MaxDeltaTime()) << "only the frame after the wait";
}

} // namespace
