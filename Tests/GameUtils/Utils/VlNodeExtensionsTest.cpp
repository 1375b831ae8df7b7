/*
 * Tests helpers that search a node tree by name, add plain and UI nodes, and apply a layer, a
 * material or a fade to a whole subtree. The lookups share one rule for a missing result: it is
 * logged as an error unless the caller turns the assert flag off. Subtree operations are checked
 * on nodes inside and, as a control, on a node outside. The fade tests need a running world,
 * because tweens advance only as the harness steps time.
 */
#include "GameUtils/Scripts/Utils/VlNodeExtensions.h"

#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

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
        // Creation order is sibling order, and the lookups depend on it: A comes before the direct
        // X, so a recursive search meets the X below A first.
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
    Testing::LogCapture log;
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameRec(root, "X"), first);
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameRec(root, "Beta"), beta);
    // The nested X is absent because the search does not go below a node that already matched; it
    // still continues with the siblings.
    EXPECT_EQ(VlNodeExtensions::GetChildNodesByNameRec(root, "X"),
              (std::vector<Engine::Node*>{first, direct}));
    // Looks at direct children only, so the X below A is passed over although it comes earlier in
    // the tree.
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByName(root, "X"), direct);
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameStart(root, "Al"), alpha);
    // An empty prefix fits any name, which makes the first child the result.
    EXPECT_EQ(VlNodeExtensions::GetChildNodeByNameStart(root, ""), a);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(VlNodeExtensionsTest, MissingObjectsAreLoggedUnlessAssertIsOff) {
    struct Case {
        const char* what;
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
        Testing::LogCapture log;
        // The silent call comes first, so the single log line counted afterwards can only come
        // from the call with the flag on.
        EXPECT_TRUE(c.findsNothing(false));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(c.findsNothing(true));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, Engine::LogLevel::Error);
        EXPECT_TRUE(log.lines[0].message.starts_with("Root do not have object "));
    }
}

TEST_F(VlNodeExtensionsTest, AssertObjectNamesBothObjects) {
    Testing::LogCapture log;
    VlNodeExtensions::AssertObject(*a, nullptr, "Shield", true);
    // The object is present this time, so nothing is logged even though the flag is on.
    VlNodeExtensions::AssertObject(*a, beta, "Beta", true);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message, "A do not have object Shield");
}

TEST_F(VlNodeExtensionsTest, SetLayerRecReachesEveryDescendant) {
    VlNodeExtensions::SetLayerRec(*a, 5);
    for (Engine::Node* node : {a, first, nested, beta})
        EXPECT_EQ(node->Layer(), 5) << node->Name();
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(direct->Layer(), 0);
}

TEST(VlNodeExtensions, AddNodeKeepsTheWorldPlacementOfAFreshNode) {
    Engine::Node parent("Parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});

    Engine::Node* added = VlNodeExtensions::AddNode(parent, "Added");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "Added");
    EXPECT_EQ(added->Parent(), &parent);
    EXPECT_EQ(parent.Child(parent.ChildCount() - 1), added);
    // The new node stays at the world origin with scale one, so its local values must cancel the
    // parent's: under a parent scale of 2 the local scale becomes 0.5.
    const glm::vec3 position = added->Position(), scale = added->LossyScale();
    const glm::quat rotation = added->Rotation();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(position[i], 0.0f, 1e-5f);
        EXPECT_NEAR(scale[i], 1.0f, 1e-5f);
    }
    EXPECT_NEAR(std::abs(glm::dot(rotation, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(VlNodeExtensionsTest, ChangeAllMaterialReachesRenderersBelow) {
    const Engine::Material gold{Engine::Color(1, 0.8f, 0, 1)};
    const std::vector<Engine::Renderer*> inside = {a->AddComponent<Engine::MeshRenderer>(),
                                                   nested->AddComponent<Engine::SpriteRenderer>()};
    Engine::Renderer* outside = direct->AddComponent<Engine::MeshRenderer>();
    // Two slots per renderer show that the whole material list is replaced, not just its first
    // entry.
    for (Engine::Renderer* renderer : inside)
        renderer->materials.resize(2);
    outside->materials.resize(2);

    VlNodeExtensions::ChangeAllMaterial(*a, gold);
    for (Engine::Renderer* renderer : inside)
        for (const Engine::Material& material : renderer->materials)
            EXPECT_EQ(material.color, gold.color);
    for (const Engine::Material& material : outside->materials)
        EXPECT_EQ(material.color, Engine::Color::White());
}

TEST(VlNodeExtensions, AddUiNodeSitsAtTheParentsOriginWithItsSize) {
    Engine::Node parent("Canvas");
    parent.SetLocalPosition({10, 20, 0});
    parent.SetLocalScale({2, 2, 2});
    struct Case {
        Engine::Node* node;
        glm::vec2 size;
    };
    // Unlike AddNode, the local placement is reset here, so the node takes on the parent's
    // position and scale. Without explicit dimensions the size is 100 by 100.
    for (const Case& c : {Case{VlNodeExtensions::AddUiNode(parent, "Default"), {100, 100}},
                          Case{VlNodeExtensions::AddUiNode(parent, "Wide", 300, 40), {300, 40}}}) {
        ASSERT_NE(c.node, nullptr);
        SCOPED_TRACE(c.node->Name());
        EXPECT_EQ(c.node->Parent(), &parent);
        EXPECT_EQ(c.node->LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(c.node->LocalScale(), glm::vec3(1.0f));
        const auto* rect = c.node->GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->sizeDelta, c.size);
    }
}

// Panel (image) > Label (text) > Icon (image); Other (image) beside Panel.
class VlNodeExtensionsFadeTest : public ::testing::Test {
protected:
    VlNodeExtensionsFadeTest() {
        panel = harness.world.CreateNode("Panel");
        Engine::Node* label = harness.world.CreateNode("Label", panel);
        image = panel->AddComponent<Engine::Image>();
        // A colour other than white lets the test confirm that a fade changes alpha and leaves
        // red, green and blue alone.
        image->color = Engine::Color(1, 0, 0, 1);
        text = label->AddComponent<Engine::Text>();
        icon = harness.world.CreateNode("Icon", label)->AddComponent<Engine::Image>();
        other = harness.world.CreateNode("Other")->AddComponent<Engine::Image>();
    }

    Testing::Harness harness;
    Engine::Node* panel;
    Engine::Image *image, *icon, *other;
    Engine::Text* text;
};

TEST_F(VlNodeExtensionsFadeTest, FadeAllTweensEveryImageAndTextBelow) {
    VlNodeExtensions::FadeAll(*panel, 0.25f, 0.5f);
    // Halfway through the 0.5 second fade alpha lies strictly between 1 and 0.25. The next 0.5
    // seconds run past the end, where it must rest exactly on the target.
    harness.Seconds(0.25);
    EXPECT_GT(image->color.a, 0.25f);
    EXPECT_LT(image->color.a, 1.0f);
    harness.Seconds(0.5);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    EXPECT_FLOAT_EQ(icon->color.a, 0.25f);
    EXPECT_FLOAT_EQ(other->color.a, 1.0f);
    EXPECT_EQ(image->color, Engine::Color(1, 0, 0, 0.25f));
}

TEST_F(VlNodeExtensionsFadeTest, FadeAllCompletesARunningTweenFirst) {
    bool completed = false;
    // This tween would take 10 seconds to go from 1 to 0.5, so after two frames alpha is still
    // close to 1.
    Engine::Tweens::FadeTo(
        image, [this] { return image->color.a; }, [this](float a) { image->color.a = a; }, 0.5f, 10.0f)
        .OnComplete([&] { completed = true; });
    harness.Frames(2);
    VlNodeExtensions::FadeAll(*panel, 0.0f, 0.5f);
    EXPECT_TRUE(completed);
    // No time has passed since FadeAll, so 0.5 can only be the old tween's end value. Had that
    // tween merely been stopped, alpha would still be near 1 and its completion callback would not
    // have run.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    harness.Seconds(1.0);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

} // namespace
