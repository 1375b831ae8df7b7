/*
 * Checks what value a tween writes at a given time, when it completes, loops or is killed, and
 * what happens when its owner or a callback interferes. A test starts tweens through Tweens,
 * adjusts them through the returned handle, moves the clock with Run or single frames, then reads
 * transforms or captured variables. The 0.05 s step matters to the expected values, since several
 * tests stop one step before an end and then take that step. Setters and callbacks write to locals
 * by reference, so those locals must outlive the steps in which the tween still runs.
 */
#include "Engine/Component.h"
#include "Engine/Node.h"
#include "Engine/Random.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::Tweens;

// Stands in for a material or an image: a colour and an opacity behind accessors.
class Paint : public Engine::Component {
    ENGINE_COMPONENT(Paint)
public:
    Engine::Color color = Engine::Color::White();
    float alpha = 1;
};

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

struct TweenTest : ::testing::Test {
    static constexpr double Step = 0.05;
    void Run(double seconds) { h.Seconds(seconds, Step); }

    Testing::Harness h;
    // Declared after h because its initializer uses h.world, and members are initialised in the
    // order of declaration.
    Engine::Node* node = h.world.CreateNode("n");
};

TEST_F(TweenTest, EveryKindWaitsOutItsDelayAndLandsOnItsEndValueOnTime) {
    struct Case {
        const char* name;
        // Takes both possible targets so that one table can hold tweens on the node and on its
        // Paint; each entry ignores the one it does not need.
        std::function<Tween(Engine::Node*, Paint*)> start;
        // How far the tweened value is from where the tween must end.
        std::function<float(Engine::Node*, Paint*)> offEnd;
    };
    const std::vector<Case> cases = {
        {"Move",
         [](auto* n, auto*) {
             return Tweens::Move(n, {4, 5, 6}, 1);
         },
         [](auto* n, auto*) {
             return Distance(n->Position(), {4, 5, 6});
         }},
        {"LocalMove",
         [](auto* n, auto*) {
             return Tweens::LocalMove(n, {3, 0, -1}, 1);
         },
         [](auto* n, auto*) {
             return Distance(n->LocalPosition(), {3, 0, -1});
         }},
        {"Scale", [](auto* n, auto*) { return Tweens::Scale(n, 0.01f, 1); },
         [](auto* n, auto*) { return Distance(n->LocalScale(), glm::vec3(0.01f)); }},
        {"ScalePerAxis", [](auto* n, auto*) { return Tweens::Scale(n, glm::vec3(1, 2, 3), 1); },
         [](auto* n, auto*) {
             return Distance(n->LocalScale(), {1, 2, 3});
         }},
        {"Jump",
         [](auto* n, auto*) {
             return Tweens::Jump(n, {0, 0, 0}, 2, 2, 1);
         },
         [](auto* n, auto*) { return glm::length(n->Position()); }},
        {"ColorTo",
         [](auto*, Paint* p) {
             return Tweens::ColorTo(
                 p, [p] { return p->color; }, [p](const Engine::Color& c) { p->color = c; }, {1, 0, 0, 1}, 1);
         },
         [](auto*, Paint* p) {
             // Sums the error of all four channels, so one wrong channel is enough to fail. From
             // the start colour set below it is 1 + 1 + 1 + 0.5 = 3.5, at the end 0.
             return std::abs(p->color.r - 1) + p->color.g + p->color.b + std::abs(p->color.a - 1);
         }},
        {"FadeTo",
         [](auto*, Paint* p) {
             return Tweens::FadeTo(
                 p, [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, 0.25f, 1);
         },
         [](auto*, Paint* p) { return std::abs(p->alpha - 0.25f); }},
        {"Float", [](auto*, Paint* p) { return Tweens::Float(p, 3, 7, 1, [p](float v) { p->alpha = v; }); },
         [](auto*, Paint* p) { return std::abs(p->alpha - 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a moved and scaled parent, so world and local placement differ.
        Engine::Node* parent = h.world.CreateNode("parent");
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalScale(glm::vec3(2));
        Engine::Node* n = h.world.CreateNode("n", parent);
        // In the world this is 10 + 2 * 1 = 12 on x and 2 on y and z. Move to (4, 5, 6) therefore
        // has to reach local (-3, 2.5, 3), and a tween that mixed up the two spaces would miss.
        n->SetLocalPosition({1, 1, 1});
        Paint* paint = n->AddComponent<Paint>();
        // Differs from the end colour in every channel, so a channel that is never written shows
        // up.
        paint->color = Engine::Color(0, 1, 1, 0.5f);
        int completions = 0;
        Tween t = c.start(n, paint).SetDelay(0.5f).OnComplete([&] { ++completions; });
        // Read after the start: creating the tween must not have changed the value either, or the
        // Float case would already hold its start value.
        const float before = c.offEnd(n, paint);

        Run(0.45);
        // Exact equality on purpose. In the Float case alpha is still 1, which is 6 off the end;
        // had the setter been called with the start value 3 during the delay, it would be 4 off.
        EXPECT_EQ(c.offEnd(n, paint), before) << "moved during its delay";
        // The clock is now at 1.45, one step before 0.5 of delay plus 1 of play. With the default
        // OutQuad 0.05 squared = 0.0025 of the way is left, for FadeTo 0.75 * 0.0025 = 0.0019,
        // still above the 1e-4 limit.
        Run(1.0);
        EXPECT_GT(c.offEnd(n, paint), 1e-4f);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completions, 0);
        Run(Step);
        EXPECT_LT(c.offEnd(n, paint), 1e-5f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 1);
        // Steps well past the end to show that a finished tween neither completes again nor drifts
        // off its end value.
        Run(1.0);
        EXPECT_EQ(completions, 1);
        EXPECT_LT(c.offEnd(n, paint), 1e-5f);
        h.world.Destroy(parent);
        // Destroy works at the end of a frame, so one more step is needed to clear the nodes away
        // before the next case.
        Run(Step);
    }
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    Tweens::Move(node, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25);
    node->SetPosition({0, 4, 0});
    Run(0.75); // half way through the play
    // At 1.0 s the play is half done. From (0, 4, 0) to (10, 0, 0) that is (5, 2, 0); a start
    // value read at the call, before the node was moved, would give a y of 0.
    EXPECT_NEAR(node->Position().x, 5, 1e-4);
    EXPECT_NEAR(node->Position().y, 2, 1e-4);
}

TEST(TweenEase, CurvesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The two-sided curves need a look at each half: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and
    // at 0.75 it is 1 - 2 * 0.0625 = 0.875. The Back and Elastic entries leave the range 0..1, so
    // the result must not be clamped.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Engine::EaseValue(c.ease, c.t), c.expected, 1e-5)
            << static_cast<int>(c.ease) << " at " << c.t;
    // Walks the enum by number, which relies on the values running without gaps from 0 to
    // OutElastic as the last one. An ease added behind it would not be covered until this bound is
    // moved.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        EXPECT_NEAR(Engine::EaseValue(static_cast<Ease>(e), 0), 0, 1e-6) << e;
        EXPECT_NEAR(Engine::EaseValue(static_cast<Ease>(e), 1), 1, 1e-6) << e;
    }
}

TEST_F(TweenTest, AnUnsetEaseIsOutQuadAndASetOneShapesTheTween) {
    float plain = 0, quart = 0;
    Tweens::Float(node, 0, 100, 1, [&](float v) { plain = v; });
    Tweens::Float(node, 0, 100, 1, [&](float v) { quart = v; }).SetEase(Ease::OutQuart);
    Run(0.5);
    // OutQuad at half time is 1 - 0.25 = 0.75 and OutQuart is 1 - 0.0625 = 0.9375, so the two
    // tweens are told apart clearly.
    EXPECT_NEAR(plain, 75, 1e-3);
    EXPECT_NEAR(quart, 93.75, 1e-3);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> samples; // time, value
        float end;
    };
    // A yoyo play with an odd index runs backwards: at 1.25 s the second play is a quarter
    // through, so 10 - 2.5 = 7.5, where a restart gives 2.5. Three plays therefore end at 10, two
    // at the start value 0.
    const std::vector<Case> cases = {
        {"restart x3", 3, LoopType::Restart, {{0.25, 2.5f}, {1.25, 2.5f}, {2.75, 7.5f}}, 10},
        {"yoyo x3", 3, LoopType::Yoyo, {{0.25, 2.5f}, {1.25, 7.5f}, {2.75, 7.5f}}, 10},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.25, 2.5f}, {1.75, 2.5f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lies outside 0..10, so a setter that was never called cannot pass for a valid sample.
        float value = -1;
        int completions = 0;
        Tween t = Tweens::Float(node, 0, 10, 1, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        // The samples are absolute times but Run takes a duration, so the time already spent is
        // kept here and subtracted.
        double now = 0;
        for (auto [time, expected] : c.samples) {
            Run(time - now);
            now = time;
            EXPECT_NEAR(value, expected, 1e-3) << "at " << time;
        }
        // Goes to one step before the last play ends; for three loops after the sample at 2.75
        // that is 3 - 0.05 - 2.75 = 0.2 s. Completion must come with the last play, not with each
        // one.
        Run(c.loops - 0.05 - now);
        EXPECT_EQ(completions, 0);
        Run(Step);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, c.end);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, AnEndlessLoopKeepsGoingUntilKilled) {
    int completions = 0;
    Tween t = Tweens::Scale(node, 2, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Plays end at multiples of 0.4 s, so 10.1 s is 0.1 s into the 26th play. The scale is then
    // strictly between 1 and 2, which the checks below need.
    Run(10.1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(node));
    float scale = node->LocalScale().x;
    EXPECT_GT(scale, 1);
    EXPECT_LT(scale, 2);
    // Kill on a node returns how many tweens it ended. Without the second argument the scale stays
    // where it was and no completion runs.
    EXPECT_EQ(Tweens::Kill(node), 1);
    Run(1);
    EXPECT_EQ(node->LocalScale().x, scale);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndAndCompletesOnce) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        double killAt;
        float endX;
    };
    // Two yoyo plays finish back at 1. At 3.7 s, less the 0.2 s delay, the endless tweens are in
    // their fourth play, which for the yoyo runs back towards 1 and for the restart towards 5.
    const std::vector<Case> cases = {
        {"single play", 1, LoopType::Restart, 0.7, 5},
        {"during the delay", 1, LoopType::Restart, 0.1, 5},
        {"yoyo there and back", 2, LoopType::Yoyo, 1.5, 1},
        {"endless restart", -1, LoopType::Restart, 3.7, 5},
        {"endless yoyo", -1, LoopType::Yoyo, 3.7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is shared by all cases, and a previous one may have left it at 5 with scale 3.
        // Without the reset the next tween would start from there, and a yoyo would return to the
        // wrong place.
        node->SetLocalPosition({1, 0, 0});
        node->SetLocalScale(glm::vec3(1));
        int moves = 0, scales = 0;
        Tweens::LocalMove(node, {5, 0, 0}, 1).SetDelay(0.2f).SetLoops(c.loops, c.type).OnComplete([&] {
            ++moves;
        });
        // Lasts 10 s, longer than any killAt, so it is still running and counts as the second
        // tween that Kill reports.
        Tweens::Scale(node, 3, 10).OnComplete([&] { ++scales; });
        Run(c.killAt);
        EXPECT_EQ(Tweens::Kill(node, true), 2);
        EXPECT_EQ(node->LocalPosition().x, c.endX);
        EXPECT_EQ(node->LocalScale().x, 3);
        EXPECT_EQ(moves, 1);
        EXPECT_EQ(scales, 1);
        // The first call left nothing to end, so the second must return 0 and must not run the
        // callbacks again.
        EXPECT_EQ(Tweens::Kill(node, true), 0);
        Run(2);
        EXPECT_EQ(node->LocalPosition().x, c.endX);
        EXPECT_EQ(moves, 1);
    }
}

TEST_F(TweenTest, KillingWithoutCompleteLeavesTheValueAndCallsNothing) {
    Engine::Node* other = h.world.CreateNode("other");
    bool called = false;
    Tween t = Tweens::Move(node, {8, 0, 0}, 1).OnComplete([&] { called = true; });
    // The control: it runs beside the killed tween and has to arrive undisturbed, since a handle
    // ends only its own tween.
    Tween theirs = Tweens::Move(other, {8, 0, 0}, 1);
    Run(0.5);
    glm::vec3 halfway = node->Position();
    t.Kill();
    Run(1);
    EXPECT_EQ(node->Position(), halfway);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(other->Position(), glm::vec3(8, 0, 0)) << "another node's tween was touched";
    EXPECT_FALSE(theirs.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameClockTweensButNotUnscaledOnes) {
    float game = 0, real = 0;
    Tweens::Float(node, 0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear).SetDelay(0.1f);
    Tweens::Float(node, 0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUnscaled(true);
    Run(0.5);
    h.world.SetTimeScale(0);
    Run(2);
    // The delay took 0.1 of the first 0.5 s, leaving 0.4 of play, and the 2 s at scale 0 added
    // nothing. The unscaled tween went on through them and finished.
    EXPECT_NEAR(game, 0.4f, 1e-4);
    EXPECT_EQ(real, 1);
    h.world.SetTimeScale(0.5f);
    Run(0.4);
    // 0.4 s at half speed adds 0.2 to the 0.4 reached before.
    EXPECT_NEAR(game, 0.6f, 1e-4);
    EXPECT_EQ(Tweens::Count(), 1);
}

TEST_F(TweenTest, DestroyingTheOwnerEndsItsTweensSilently) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "end of frame");
        // The tweens belong to the child and to its component, not to the node that is destroyed,
        // so this also covers owners that go down with a parent.
        Engine::Node* n = h.world.CreateNode("doomed");
        Engine::Node* child = h.world.CreateNode("child", n);
        Paint* paint = child->AddComponent<Paint>();
        int completions = 0;
        // The setter reaches into the component through a raw pointer: ASan catches any write
        // after the component is freed.
        Tween colour = Tweens::ColorTo(
                           paint, [paint] { return paint->color; },
                           [paint](const Engine::Color& c) { paint->color = c; }, Engine::Color::Black(), 1)
                           .OnComplete([&] { ++completions; });
        Tween move = Tweens::Move(child, {0, 9, 0}, 1).OnComplete([&] { ++completions; });
        Run(0.5);
        if (immediate)
            h.world.DestroyImmediate(n);
        else
            h.world.Destroy(n);
        // Passes the 1 s end that both tweens would have had, so a surviving tween would have
        // completed by now.
        Run(1);
        EXPECT_FALSE(colour.IsActive());
        EXPECT_FALSE(move.IsActive());
        // The handle outlives its tween. Killing it with completion must not bring the callback
        // back.
        colour.Kill(true);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tweens::Count(), 0);
    }
}

TEST_F(TweenTest, DestroyingAComponentOwnerLeavesItsNodesTweensRunning) {
    Paint* paint = node->AddComponent<Paint>();
    Tween fade = Tweens::FadeTo(
        paint, [paint] { return paint->alpha; }, [paint](float a) { paint->alpha = a; }, 0, 1);
    Tween scale = Tweens::Scale(node, 2, 1);
    Run(0.5);
    h.world.Destroy(paint);
    // Brings the clock to 1.1 s, just past the end of the scale tween, which belongs to the node
    // and not to the removed component.
    Run(0.6);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(node->LocalScale(), glm::vec3(2));
}

TEST_F(TweenTest, CompletionCallbacksMayChainTweensAndDestroyTheNode) {
    Engine::Ref<Engine::Node> ref(node);
    Engine::Node* n = node;
    bool back = false;
    // Each closure holds its own copy of n. The inner one runs long after the outer call has
    // returned, so a reference to the outer copy could dangle.
    Tweens::LocalMove(n, {1, 0, 0}, 0.5f).OnComplete([&, n] {
        Tweens::LocalMove(n, {0, 0, 0}, 0.5f).OnComplete([&, n] {
            back = n->LocalPosition() == glm::vec3(0);
            h.world.DestroyImmediate(n);
        });
    });
    // The chained move starts after the first ends and keeps the pace of the clock.
    Run(0.95);
    EXPECT_TRUE(ref);
    // Reaches 1.0 s, exactly 0.5 + 0.5. If the chained move began a frame late it would still be
    // running here and back would be false. After this step the fixture's node pointer is dangling
    // and must not be used.
    Run(Step);
    EXPECT_TRUE(back);
    EXPECT_FALSE(ref);
    Run(0.5);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, ACallbackMayCompleteItsTargetsOtherTweens) {
    // killed starts at -1 so that a callback that never ran differs from one that found nothing to
    // kill.
    int scaled = 0, killed = -1;
    Tweens::Scale(node, 4, 10).OnComplete([&] { ++scaled; });
    Tweens::Move(node, {1, 0, 0}, 0.5f).OnComplete([&] { killed = Tweens::Kill(node, true); });
    Run(0.6);
    // Only the scale tween is counted: the move whose completion is running has already ended.
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(node->LocalScale(), glm::vec3(4));
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndEndsWhereItStarted) {
    const glm::vec3 start(1, 2, 3), strength(0.3f, 0.3f, 0);
    auto shake = [&] {
        node->SetLocalPosition(start);
        Tweens::ShakePosition(node, 0.5f, strength, 10, 90, true);
        std::vector<glm::vec3> path;
        // The frames have to span the whole 0.5 s of the shake, because the checks afterwards
        // expect the tween to be over and the node back at its start.
        for (int i = 0; i < 30; ++i) {
            h.Frames(1);
            path.push_back(node->LocalPosition() - start);
        }
        return path;
    };
    Engine::Random::Seed(7);
    std::vector<glm::vec3> path = shake();
    float early = 0, late = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const glm::vec3& d = path[i];
        EXPECT_LE(std::abs(d.x), strength.x + 1e-6f) << i;
        EXPECT_LE(std::abs(d.y), strength.y + 1e-6f) << i;
        EXPECT_EQ(d.z, 0) << i;
        // Compares the largest offset of the first 15 frames with that of the last 6. The lower
        // limit on early keeps a shake that hardly moves from passing.
        if (i < 15) early = std::max(early, glm::length(d));
        if (i >= 24) late = std::max(late, glm::length(d));
    }
    EXPECT_GT(early, 0.25f);
    EXPECT_LT(late, early / 2);
    EXPECT_EQ(node->LocalPosition(), start);
    EXPECT_FALSE(Tweens::IsTweening(node));

    // Shakes draw from the shared random generator, so the seed has to be set again right before
    // the second run to get an identical path.
    Engine::Random::Seed(7);
    EXPECT_EQ(shake(), path) << "the same seed shakes the same way";
}

TEST_F(TweenTest, ShakeKilledWithCompleteIsBackAtItsStart) {
    node->SetLocalPosition({1, 2, 3});
    Tweens::ShakePosition(node, 1, glm::vec3(0.5f));
    Run(0.33);
    EXPECT_NE(node->LocalPosition(), glm::vec3(1, 2, 3));
    // Completing a shake means returning to the place it started from, not staying at the current
    // offset.
    Tweens::Kill(node, true);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, JumpLandsOnTargetAndPeaksAtItsHeightOncePerHop) {
    struct Case {
        int jumps;
        float power;
    };
    for (Case c : {Case{1, 2.0f}, Case{3, 0.5f}}) {
        SCOPED_TRACE(c.jumps);
        node->SetPosition({0, 0, 0});
        const glm::vec3 target(4, 1, 0);
        Tweens::Jump(node, target, c.power, c.jumps, 1).SetEase(Ease::Linear);
        std::vector<float> heights; // above the straight line from start to target
        for (int i = 0; i < 60; ++i) {
            h.Frames(1);
            glm::vec3 p = node->Position();
            // Removes the slope towards the target, where 4 is target.x: at x = 2 the line is at
            // 0.5, so only the height of the hop remains. Linear ease keeps the hops evenly spread
            // over the frames.
            heights.push_back(p.y - p.x / 4 * target.y);
        }
        int peaks = 0;
        // Strictly greater on the left but greater or equal on the right, so a flat top of two
        // equal samples counts once: in 1, 2, 2, 1 only the first 2 is a peak.
        for (size_t i = 1; i + 1 < heights.size(); ++i)
            if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
        EXPECT_EQ(peaks, c.jumps);
        float top = *std::max_element(heights.begin(), heights.end());
        EXPECT_GT(top, 0.98f * c.power);
        EXPECT_LE(top, c.power + 1e-5f);
        EXPECT_LT(Distance(node->Position(), target), 1e-5f);
    }
}

TEST_F(TweenTest, BadRequestsAreLoggedAndGiveInactiveHandles) {
    Testing::LogCapture log;
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains("Move tween not started: no node"));
    Tween noSetter = Tweens::ColorTo(
        node, [] { return Engine::Color(); }, nullptr, {}, 1);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_TRUE(log.Contains("ColorTo tween not started"));
    // An empty handle takes every call and does nothing.
    Tween empty;
    empty.SetDelay(1).SetEase(Ease::InQuad).SetLoops(3).SetUnscaled(true).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(empty);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, AThrowingSetterStopsOnlyItsOwnTween) {
    Testing::LogCapture log;
    Tween bad = Tweens::Float(node, 0, 1, 1, [](float) { throw std::runtime_error("no material"); });
    // Started after the bad tween, so it also shows that the exception does not keep later tweens
    // from being stepped. Its own callback throws only after the end value is set.
    Tween good = Tweens::Scale(node, 2, 0.5f).OnComplete([] { throw std::runtime_error("late"); });
    Run(1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(log.Contains("tween stopped, it threw: no material"));
    EXPECT_EQ(node->LocalScale(), glm::vec3(2));
    EXPECT_TRUE(log.Contains("tween completion threw: late"));
}

TEST_F(TweenTest, AnOwnerlessTweenRunsToItsEnd) {
    float value = 0;
    // Float needs no owner because it writes through its setter, unlike Move, which is refused
    // without a node.
    Tween t = Tweens::Float(nullptr, 0, 2, 0.5f, [&](float v) { value = v; });
    Run(0.5);
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TheSystemIsAddedOnFirstUseInTheNodesWorld) {
    EXPECT_EQ(h.world.GetSystem<Engine::TweenSystem>(), nullptr);
    Engine::ManualClock clock;
    // A second world with its own clock: the tween must go to the world of the node it is given,
    // and the harness world must stay without a system.
    Engine::World other(&clock);
    Engine::Node* far = other.CreateNode("far");
    Tweens::Scale(far, 2, 0.5f);
    EXPECT_NE(other.GetSystem<Engine::TweenSystem>(), nullptr);
    EXPECT_EQ(h.world.GetSystem<Engine::TweenSystem>(), nullptr);
    other.StepFor(0.5, Step);
    EXPECT_EQ(far->LocalScale(), glm::vec3(2));
}

} // namespace
