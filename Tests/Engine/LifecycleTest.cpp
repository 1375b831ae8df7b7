/*
 * Checks when the engine calls a component's steps, and what activating, reparenting and
 * destroying nodes does to them. Recorder writes each step into the running test's list through a
 * global pointer, and Thrower fails in its update. Tests change the world, run frames of a chosen
 * length and compare the recorded steps and their order. Where a step belongs to the call itself,
 * the list is read without running a frame.
 */
#include "Engine/Component.h"
#include "Engine/Node.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Set while a test runs and null otherwise. AddComponent is given no arguments, so the components
// reach the list this way.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string tag = "r";
    // The null check matters at the end of a test: TearDown clears the pointer before the
    // fixture's members are destroyed, so steps called while the world goes down are dropped.
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class Thrower : public Engine::Component {
    ENGINE_COMPONENT(Thrower)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    Testing::Harness h;
};

TEST_F(LifecycleTest, StepsRunInFrameOrder) {
    Engine::Node* n = h.world.CreateNode("n");
    n->AddComponent<Recorder>();
    // A frame of 0.02 seconds holds exactly one physics step, so FixedUpdate is expected once.
    h.Frames(1, 0.02);
    std::vector<std::string> expected = {"r:Awake",       "r:OnEnable", "r:Start",
                                         "r:FixedUpdate", "r:Update",   "r:LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, CreationStepsRunInTreeOrderAfterTheWholeTreeExists) {
    auto root = std::make_unique<Engine::Node>("root");
    // The tree is built outside the world, where no step runs yet, so each tag is set before Awake
    // logs it.
    root->AddComponent<Recorder>()->tag = "root";
    Engine::Node* a = root->CreateChild("a");
    a->AddComponent<Recorder>()->tag = "a";
    a->CreateChild("a1")->AddComponent<Recorder>()->tag = "a1";
    root->CreateChild("b")->AddComponent<Recorder>()->tag = "b";
    // Adopt runs these steps itself. A node gets Awake and OnEnable together, parents come before
    // children, and a1 comes before b, its parent's sibling.
    h.world.Adopt(std::move(root));
    std::vector<std::string> expected = {"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable",
                                         "a1:Awake",   "a1:OnEnable",   "b:Awake", "b:OnEnable"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, InactiveNodeWaitsForActivation) {
    Engine::Node* n = h.world.CreateNode("n");
    // Deactivated before the component is added, so that not even Awake runs; it comes with the
    // first activation.
    n->SetActive(false);
    n->AddComponent<Recorder>();
    h.Frames(2);
    EXPECT_TRUE(calls.empty());
    n->SetActive(true);
    h.Frames(1);
    // Stops the test if steps are missing, since the lines below read entries up to index 2.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "r:Awake");
    EXPECT_EQ(calls[2], "r:Start");
    n->SetActive(false);
    // SetActive logs this step itself, with no frame in between.
    EXPECT_EQ(calls.back(), "r:OnDisable");
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrame) {
    Engine::Node* n = h.world.CreateNode("n");
    auto* r = n->AddComponent<Recorder>();
    // The handles turn null once their target is destroyed. The plain pointers n and r would
    // dangle after the last frame and are not used there.
    Engine::Ref<Engine::Node> node(n);
    Engine::Ref<Recorder> comp(r);
    h.Frames(1);
    h.world.Destroy(n);
    // Still readable and movable until the frame ends.
    ASSERT_TRUE(node);
    node->SetPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(node->Position().y, 2.0f);
    h.Frames(1);
    EXPECT_FALSE(node);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(node == nullptr);
    EXPECT_EQ(calls.back(), "r:OnDestroy");
    EXPECT_TRUE(h.world.RootNodes().empty());
}

TEST_F(LifecycleTest, DestroyingAParentInvalidatesEveryHandleBelowIt) {
    Engine::Node* parent = h.world.CreateNode("p");
    Engine::Node* child = h.world.CreateNode("c", parent);
    std::vector<Engine::Ref<Engine::Node>> list = {parent, child, nullptr};
    // The child is due for destruction twice, by itself and along with its parent, and both have
    // to fit into one frame. The third handle is null from the start and must count as dead too.
    h.world.Destroy(child);
    h.world.Destroy(parent);
    h.Frames(1);
    int alive = 0;
    for (auto& ref : list)
        if (ref) ++alive;
    EXPECT_EQ(alive, 0);
}

TEST_F(LifecycleTest, ThrowingComponentIsLoggedAndTheFrameGoesOn) {
    Testing::LogCapture log;
    h.world.CreateNode("bad")->AddComponent<Thrower>();
    h.world.CreateNode("good")->AddComponent<Recorder>();
    h.Frames(2);
    EXPECT_TRUE(log.Contains("Update threw: boom"));
    // Thrower fails in both frames, and the other node still gets its update in each.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:Update"), 2);
}

TEST_F(LifecycleTest, NoPhysicsStepWhileTimeScaleIsZero) {
    h.world.CreateNode("n")->AddComponent<Recorder>();
    h.world.SetTimeScale(0);
    // Half a second passes without a physics step, and none of it is saved up: afterwards five
    // frames of 0.02 seconds give exactly five steps.
    h.Frames(10, 0.05);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:FixedUpdate"), 0);
    h.world.SetTimeScale(1);
    h.Frames(5, 0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:FixedUpdate"), 5);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    Engine::Node* a = h.world.CreateNode("a");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalScale(glm::vec3(2));
    Engine::Node* b = h.world.CreateNode("b");
    b->SetLocalPosition({1, 2, 3});
    // By default the world placement is kept and the local one worked out from it: x becomes (1 -
    // 10) / 2 = -4.5 under the parent's offset and scale.
    b->SetParent(a);
    EXPECT_NEAR(b->Position().x, 1, 1e-5);
    EXPECT_NEAR(b->Position().z, 3, 1e-5);
    EXPECT_NEAR(b->LocalPosition().x, -4.5, 1e-5);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(h.world.RootNodes().size(), 1u);
    // false keeps the local values instead. With no parent left they are the world values, so b
    // jumps to x -4.5.
    b->SetParent(nullptr, false);
    EXPECT_NEAR(b->Position().x, -4.5, 1e-5);
}

} // namespace
