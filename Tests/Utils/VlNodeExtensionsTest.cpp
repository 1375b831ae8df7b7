/*
 * Checks the node helpers against one small tree in which the name X occurs three times at
 * different depths, so each lookup's result reveals its search order and reach. Log lines are
 * captured alongside the results, because a failed lookup reports through the log as well as by
 * returning nothing. The last test builds its own parent, as it needs one that is moved, turned
 * and scaled.
 */
#include "GameUtils/Scripts/Utils/VlNodeExtensions.h"

#include "Tests/Utils/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

// Root
//   A
//     X (first)
//       X (nested)
//     Beta
//   X (direct)
//   Alpha
class VlNodeExtensionsTest : public ::testing::Test {
protected:
    VlNodeExtensionsTest() {
        a = root.CreateChild("A");
        first = a->CreateChild("X");
        nested = first->CreateChild("X");
        beta = a->CreateChild("Beta");
        direct = root.CreateChild("X");
        alpha = root.CreateChild("Alpha");
    }

    Engine::Node root{"Root"};
    Engine::Node *a, *first, *nested, *beta, *direct, *alpha;
};

TEST_F(VlNodeExtensionsTest, LookUpsFollowTheirSearchOrder) {
    LogCapture log;
    // The search goes depth first: it enters A before it looks at the later child X of the root,
    // so first wins over direct although it lies deeper.
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameRec(root, "X"), first);
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameRec(root, "Beta"), beta);
    // The search does not go below a match, so nested, a child of first, is absent.
    EXPECT_EQ(VlNodeExtensions::GetChildNodesByNameRec(root, "X"),
              (std::vector<Engine::Node*>{first, direct}));
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByName(root, "X"), direct);
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameStart(root, "Al"), alpha);
    // Every name starts with the empty text, so the first child is returned.
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameStart(root, ""), a);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VlNodeExtensionsTest, MissingObjectsAreLoggedUnlessAssertIsOff) {
    struct Case {
        const char* what;
        // Calls one lookup with the given assert flag and returns true when it found nothing.
        std::function<bool(bool assert)> findsNothing;
    };
    const std::vector<Case> cases = {
        {"GetChildNodeByNameRec",
         [&](bool as) { return !VlNodeExtensions::GetChildNodeByNameRec(root, "Gamma", as); }},
        {"GetChildNodesByNameRec",
         [&](bool as) { return VlNodeExtensions::GetChildNodesByNameRec(root, "Gamma", as).empty(); }},
        {"GetChildNodeByName (only direct children)",
         [&](bool as) { return !VlNodeExtensions::GetChildNodeByName(root, "Beta", as); }},
        {"GetChildNodeByNameStart",
         [&](bool as) { return !VlNodeExtensions::GetChildNodeByNameStart(root, "Be", as); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The quiet call comes first and the log is checked in between, so the single line counted
        // afterwards must come from the second call.
        EXPECT_TRUE(c.findsNothing(false));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(c.findsNothing(true));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_TRUE(log.Lines()[0].message.starts_with("Root do not have object "));
    }
}

TEST_F(VlNodeExtensionsTest, AssertObjectNamesBothObjects) {
    LogCapture log;
    VlNodeExtensions::AssertObject(*a, nullptr, "Shield", true);
    // An object that is present logs nothing even with assert on, which leaves one line from the
    // two calls.
    VlNodeExtensions::AssertObject(*a, beta, "Beta", true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "A do not have object Shield");
}

TEST_F(VlNodeExtensionsTest, SetLayerRecReachesEveryDescendant) {
    VlNodeExtensions::SetLayerRec(*a, 5);
    for (Engine::Node* node : {a, first, nested, beta})
        EXPECT_EQ(node->Layer(), 5) << node->Name();
    // The starting node is changed along with its descendants, but its parent and siblings keep
    // layer 0.
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(direct->Layer(), 0);
}

TEST(VlNodeExtensions, AddNodeKeepsTheWorldPlacementOfAFreshNode) {
    Engine::Node parent("Parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});

    // The new node must end up at the world origin, unturned and with scale 1, so its local values
    // have to undo the parent's: scale 0.5 and position (1.5, -1, -0.5), which doubled and turned
    // give (-1, -2, -3) and cancel (1, 2, 3).
    Engine::Node* added = VlNodeExtensions::AddNode(parent, "Added");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "Added");
    EXPECT_EQ(added->Parent(), &parent);
    EXPECT_EQ(parent.Child(parent.ChildCount() - 1), added);
    const glm::vec3 position = added->Position(), scale = added->LossyScale();
    const glm::quat rotation = added->Rotation();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(position[i], 0.0f, 1e-5f);
        EXPECT_NEAR(scale[i], 1.0f, 1e-5f);
    }
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(rotation, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

} // namespace
