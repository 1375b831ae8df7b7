/*
 * Moves a small trigger through boxes one physics step at a time and checks which nodes hear of
 * the contact, how often and in what order. A typical test takes a first step to settle the
 * starting places, then sets a new position and steps again, so the whole gap is covered at once.
 * Recorder components append strings to the fixture's list through a global pointer, and the
 * expectations compare or count them. Two other components reparent or throw inside the callback.
 */
#include "Engine/Node.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::BoxCollider;
using Engine::Node;

std::vector<std::string>* g_entered = nullptr;

// Records "node<other" for each notification its node receives.
class EnterRecorder : public Engine::Component {
    ENGINE_COMPONENT(EnterRecorder)
public:
    void OnTriggerEnter(Engine::Collider& other) override {
        if (g_entered) g_entered->push_back(GetNode()->Name() + "<" + other.GetNode()->Name());
    }
};

// Takes what it meets along, as an arrow carries the tiles it catches.
class Catcher : public Engine::Component {
    ENGINE_COMPONENT(Catcher)
public:
    void OnTriggerEnter(Engine::Collider& other) override { other.GetNode()->SetParent(GetNode()); }
};

class Thrower : public Engine::Component {
    ENGINE_COMPONENT(Thrower)
public:
    void OnTriggerEnter(Engine::Collider&) override { throw std::runtime_error("bad catch"); }
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    void SetUp() override { g_entered = &entered; }
    // Runs before the fixture's members are destroyed, so a callback raised while the world goes
    // down finds null and records nothing.
    void TearDown() override { g_entered = nullptr; }

    Node* Block(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(0.5f),
                bool trigger = false) {
        Node* n = h.world.CreateNode(name);
        n->SetLocalPosition(position);
        auto* c = n->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        n->AddComponent<EnterRecorder>();
        return n;
    }
    Node* Arrow(glm::vec3 position) { return Block("arrow", position, glm::vec3(0.2f), true); }
    // One frame of one physics step.
    void Step() { h.Frames(1, 0.02); }
    size_t Count(const std::string& event) const { return std::count(entered.begin(), entered.end(), event); }

    std::vector<std::string> entered;
    Testing::Harness h;
};

TEST_F(PhysicsTriggerTest, AFastTriggerMeetsEveryBoxItPassesInOneStepOnceEach) {
    Node* arrow = Arrow({-1, 0, 0});
    for (int i = 1; i <= 5; ++i)
        Block("b" + std::to_string(i), {float(i), 0, 0});
    // One unit off the path in z, more than both sizes added (0.5 + 0.2), so it must stay out of
    // the list.
    Block("aside", {3, 0, 1});
    Step();
    EXPECT_TRUE(entered.empty());

    // The path from -1 to 7 crosses the boxes at 1 to 5, which must be reported in the order they
    // are passed.
    arrow->SetPosition({7, 0, 0});
    Step();
    std::vector<std::string> expected;
    for (int i = 1; i <= 5; ++i) {
        expected.push_back("arrow<b" + std::to_string(i));
        expected.push_back("b" + std::to_string(i) + "<arrow");
    }
    EXPECT_EQ(entered, expected);

    // With the arrow at rest the old path must not be swept again: five boxes with two entries
    // each stay at ten.
    Step();
    Step();
    EXPECT_EQ(entered.size(), 10u);
}

TEST_F(PhysicsTriggerTest, EntersOnceWhileInsideAndAgainAfterLeaving) {
    Node* arrow = Arrow({-2, 0, 0});
    Block("wide", {0, 0, 0}, {2, 1, 1});
    Step();
    for (float x = -0.8f; x <= 0.8f; x += 0.2f) {
        arrow->SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_EQ(Count("arrow<wide"), 1u);
    EXPECT_EQ(Count("wide<arrow"), 1u);

    // The step that moves it out still meets the box on the way; the next one does not.
    arrow->SetPosition({0, 5, 0});
    Step();
    Step();
    arrow->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Count("arrow<wide"), 2u);
}

TEST_F(PhysicsTriggerTest, DisabledCollidersAndTriggersRaiseNothing) {
    Node* arrow = Arrow({-1, 0, 0});
    // The collider alone is off here and the whole node below; both lie before "on", whose entries
    // prove that the sweep went past them.
    Block("off", {1, 0, 0})->GetComponent<BoxCollider>()->SetEnabled(false);
    Block("inactive", {2, 0, 0})->SetActive(false);
    Block("on", {3, 0, 0});
    Step();
    arrow->SetPosition({4, 0, 0});
    Step();
    EXPECT_EQ(entered, (std::vector<std::string>{"arrow<on", "on<arrow"}));

    // Now the trigger itself is off: the way back to 0 passes "on" and the next move ends inside
    // it, yet no entry is added.
    arrow->GetComponent<BoxCollider>()->SetEnabled(false);
    arrow->SetPosition({0, 0, 0});
    Step();
    arrow->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(entered.size(), 2u);
}

TEST_F(PhysicsTriggerTest, TwoTriggersMeetingRaiseThePairOnce) {
    Arrow({0, 0, 0});
    Node* b = Block("other", {3, 0, 0}, glm::vec3(0.2f), true);
    Step();
    EXPECT_TRUE(entered.empty());
    // At 0.1 apart the 0.2 boxes overlap. Both are triggers, but the pair must still give one
    // entry per node, not two.
    b->SetPosition({0.1f, 0, 0});
    Step();
    EXPECT_EQ(entered, (std::vector<std::string>{"arrow<other", "other<arrow"}));
}

TEST_F(PhysicsTriggerTest, CaughtBoxesTravelWithTheTriggerWithoutEnteringAgain) {
    Node* arrow = Arrow({-1, 0, 0});
    arrow->AddComponent<Catcher>();
    for (int i = 1; i <= 3; ++i)
        Block("b" + std::to_string(i), {float(i), 0, 0});
    Step();
    for (float x = 0; x <= 6; x += 0.5f) {
        arrow->SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_EQ(arrow->ChildCount(), 3u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Count("b" + std::to_string(i) + "<arrow"), 1u) << i;
}

TEST_F(PhysicsTriggerTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    Testing::LogCapture log;
    Node* arrow = Arrow({-1, 0, 0});
    // Sits beside the recorder on the arrow, so the contact with b1 throws and b2 must still be
    // told in that step.
    arrow->AddComponent<Thrower>();
    Block("b1", {1, 0, 0});
    Block("b2", {2, 0, 0});
    Step();
    arrow->SetPosition({3, 0, 0});
    Step();
    EXPECT_TRUE(log.Contains("OnTriggerEnter threw: bad catch"));
    EXPECT_EQ(Count("b1<arrow") + Count("b2<arrow"), 2u);
}

} // namespace
