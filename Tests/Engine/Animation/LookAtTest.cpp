/*
 * Runs the look-at constraint inside a real world and checks where the node's forward axis points
 * afterwards. Each test places nodes, hangs a constraint on one of them, steps the harness by
 * whole frames and then reads the rotation back. A changed source, weight or flag shows only after
 * the next frame, so each change is followed by a frame before the next check. The last test takes
 * the other way in and reads a constraint from a JSON template instead of building it in code.
 */
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::ConstraintSource;
using Engine::LookAtConstraint;
using Engine::Node;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Turns its node a quarter turn every late step, as a stray animation might.
class Spinner : public Engine::Component {
    // The yaw is set, not added to, so the node faces +x after each late step however many frames
    // run.
    ENGINE_COMPONENT(Spinner)
public:
    void LateUpdate() override { GetNode()->SetLocalEulerAngles({0, 90, 0}); }
};

class LookAtTest : public ::testing::Test {
protected:
    // The position is in world space even under a parent, so a parent must be turned and scaled
    // before its child is placed.
    Node* At(const std::string& name, glm::vec3 position, Node* parent = nullptr) {
        Node* n = h.world.CreateNode(name, parent);
        n->SetPosition(position);
        return n;
    }
    // Leaves the other settings at their defaults, which the tests count on: active, full weight
    // and turning about y only.
    LookAtConstraint* Constrain(Node* node, Node* source) {
        auto* c = node->AddComponent<LookAtConstraint>();
        c->AddSource({source, 1.0f});
        return c;
    }
    Testing::Harness h;
};

TEST_F(LookAtTest, TheForwardAxisTurnsToTheSourceUprightOrInFull3D) {
    Node* unit = At("unit", {1, 0, 1});
    Node* target = At("target", {4, 4, 1}); // to the right and above
    LookAtConstraint* c = Constrain(unit, target);
    h.Frames(1);
    ExpectNear(unit->Forward(), {1, 0, 0}, "upright: turns about y only");
    ExpectNear(unit->Up(), {0, 1, 0}, "upright");

    // The offset to the target is (3, 4, 0). Upright drops the y part and gives +x; in full it
    // normalizes to (0.6, 0.8, 0), which leaves the up axis a y of 0.6, above the 0.5 asked for
    // below.
    c->horizontalOnly = false;
    h.Frames(1);
    ExpectNear(unit->Forward(), glm::normalize(glm::vec3(3, 4, 0)), "full 3D");
    EXPECT_GT(unit->Up().y, 0.5f);

    target->SetPosition({1, 9, 1}); // straight above: no upright aim, but still a sound rotation
    h.Frames(1);
    ExpectNear(unit->Forward(), {0, 1, 0}, "straight up");
    // A degenerate aim could yield NaN or a scaled quaternion. Either one fails this length check.
    EXPECT_NEAR(glm::length(unit->LocalRotation()), 1.0f, 1e-4f);
}

TEST_F(LookAtTest, SourcesAreWeightedAndGoneOrWeightlessOnesPassedOver) {
    Node* unit = At("unit", {0, 0, 0});
    Node* east = At("east", {10, 0, 0});
    Node* north = At("north", {0, 0, 10});
    LookAtConstraint* c = Constrain(unit, east);
    c->AddSource({north, 1.0f});
    h.Frames(1);
    ExpectNear(unit->Forward(), glm::normalize(glm::vec3(1, 0, 1)), "the mean of two equal sources");

    // With weights 1 and 3 the mean position is (10, 0, 30) / 4 = (2.5, 0, 7.5), which lies along
    // (1, 0, 3).
    c->SetSource(1, {north, 3.0f});
    h.Frames(1);
    ExpectNear(unit->Forward(), glm::normalize(glm::vec3(1, 0, 3)), "three times the pull");

    c->SetSource(0, {east, 0.0f});
    h.Frames(1);
    ExpectNear(unit->Forward(), {0, 0, 1}, "a weightless source counts for nothing");

    c->SetSource(0, {east, 1.0f});
    h.world.Destroy(north);
    h.Frames(2);
    ExpectNear(unit->Forward(), {1, 0, 0}, "a destroyed source is passed over");

    h.world.Destroy(east);
    h.Frames(1);
    // The turn is made by hand after the last source is gone, so a constraint that still wrote any
    // rotation, even the rest one, would undo the 45 degrees.
    unit->SetLocalEulerAngles({0, 45, 0});
    h.Frames(1);
    EXPECT_NEAR(unit->LocalEulerAngles().y, 45.0f, 1e-3f) << "with no source left the node is left alone";
}

TEST_F(LookAtTest, TheOverallWeightBlendsFromTheRestRotation) {
    Node* unit = At("unit", {0, 0, 0}); // at rest facing +z
    Node* target = At("target", {5, 0, 0});
    LookAtConstraint* c = Constrain(unit, target);
    struct Case {
        float weight;
        float yaw; // degrees from +z towards +x
    };
    // The target is 90 degrees from rest, so the yaw is 90 times the weight, and a weight of 2
    // counts as 1. Blending from the current rotation instead of the rest one would show here: at
    // 0.5, three frames would give 45, 67.5 and then 78.75 degrees.
    for (const Case& k : {Case{1, 90}, Case{0.5f, 45}, Case{0.25f, 22.5f}, Case{0, 0}, Case{2, 90}}) {
        c->weight = k.weight;
        h.Frames(3); // the same every frame: no creeping towards the target
        glm::vec3 f = unit->Forward();
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), k.yaw, 1e-3f) << "weight " << k.weight;
    }
}

TEST_F(LookAtTest, AnInactiveConstraintLeavesTheNodeAndAnActiveOneWinsOverLateSteps) {
    Node* unit = At("unit", {0, 0, 0});
    // Three directions tell the outcomes apart: +z is rest, +x is the spinner's turn and -z is the
    // constraint's aim.
    LookAtConstraint* c = Constrain(unit, At("target", {0, 0, -5}));
    unit->AddComponent<Spinner>();
    h.Frames(1);
    ExpectNear(unit->Forward(), {0, 0, -1}, "applied after the late steps");

    c->constraintActive = false;
    h.Frames(1);
    ExpectNear(unit->Forward(), {1, 0, 0}, "inactive");
    c->constraintActive = true;
    c->SetEnabled(false);
    h.Frames(1);
    ExpectNear(unit->Forward(), {1, 0, 0}, "disabled");
    c->SetEnabled(true);
    h.Frames(1);
    ExpectNear(unit->Forward(), {0, 0, -1}, "enabled again");
}

TEST_F(LookAtTest, AUnitUnderATurnedParentStillFacesItsTargetInTheWorld) {
    Node* place = At("place", {2, 1, 0});
    place->SetLocalEulerAngles({0, 180, 0});
    place->SetLocalScale({2, 2, 2});
    Node* unit = At("unit", {2, 1, 3}, place);
    // The target is due -x in the world, which is +x in the turned parent's space. A world
    // rotation written straight into the local one would therefore face the wrong way.
    Constrain(unit, At("target", {-4, 1, 3}));
    h.Frames(1);
    ExpectNear(unit->Forward(), {-1, 0, 0}, "world forward");
}

TEST_F(LookAtTest, TemplatesGiveSourcesWithinTheTreeAndCopiesKeepThem) {
    // Has to come before the build, which looks up the component type by its name.
    Engine::RegisterEngineComponents();
    // The unit names "eye" before that node appears in the list, so the reference can only be
    // resolved once the whole tree is there.
    auto original = Engine::Templates::Build(nlohmann::ordered_json::parse(R"({
        "name": "rig", "children": [
          {"name": "unit", "components": [{"type": "LookAtConstraint", "weight": 0.5, "horizontalOnly": false,
                                           "sources": [{"sourceNode": {"node": "eye"}, "weight": 2}]}]},
          {"name": "eye", "position": [0, 0, 8]}]})"),
                                             "rig.json");
    ASSERT_TRUE(original);
    Node* rig = h.world.Instantiate(*original);
    auto* c = rig->Find("unit")->GetComponent<LookAtConstraint>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->weight, 0.5f);
    EXPECT_FALSE(c->horizontalOnly);
    ASSERT_EQ(c->SourceCount(), 1u);
    ConstraintSource s = c->GetSource(0);
    EXPECT_EQ(s.sourceNode.Get(), rig->Find("eye")) << "points into the copy, not the template";
    EXPECT_FLOAT_EQ(s.weight, 2.0f);
    // An index past the end gives an empty source instead of failing.
    EXPECT_EQ(c->GetSource(5).sourceNode.Get(), nullptr);
}

} // namespace
