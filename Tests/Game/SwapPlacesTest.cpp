/*
 * Exercises the swap control without a board or a player: a press exchanges the children of two
 * places after a short wait, and the button then rests before it answers again. The fixture builds
 * the places and the control in an otherwise empty world, Stack fills the places, and Children and
 * Raw give plain pointer lists that compare by identity and order. Time is stepped through h:
 * nothing has moved 0.15 s after a press, the exchange is done by 0.25 s, and the button is usable
 * again by 0.45 s.
 */
#include "Src/Scripts/SwapPlaces.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/World.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Ref;

// Two places side by side under an offset parent, and the control between them.
class SwapPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is static and shared between tests, so it is reset before the nodes are
        // made and again in TearDown.
        Velmora::VLBehaviour::ResetRegistry();
        Node* side = h.world.CreateNode("Side");
        // The offset makes local and world positions differ: the places stand at world x -0.5 and
        // 1.5. A swap that mixed the two spaces would fail the position checks.
        side->SetPosition({0.5f, 0, -4});
        left = h.world.CreateNode("PlaceL", side);
        left->SetLocalPosition({-1, 0, 0});
        right = h.world.CreateNode("PlaceR", side);
        right->SetLocalPosition({1, 0, 0});
        control = h.world.CreateNode("Swap", side);
        button = control->AddComponent<Engine::Button>();
        swap = control->AddComponent<Velmora::SwapPlaces>();
        swap->placeL = left;
        swap->placeR = right;
        swap->bSwap = button;
        h.Frames(1);
    }
    void TearDown() override { Velmora::VLBehaviour::ResetRegistry(); }

    // A stack on place: each node 0.4 above the last, a little off the place's centre in z.
    std::vector<Ref<Node>> Stack(Node* place, int count, const std::string& prefix) {
        std::vector<Ref<Node>> out;
        for (int i = 0; i < count; ++i) {
            Node* n = h.world.CreateNode(prefix + std::to_string(i), place);
            // The growing x offset shows whether a swap centres the nodes: node 1 starts at local
            // (0.1, 0.4, 0.1), beside the place's centre line.
            n->SetLocalPosition({0.1f * i, 0.4f * i, 0.05f * (i + 1)});
            out.emplace_back(n);
        }
        return out;
    }
    // Child order counts, so comparing this list checks who stands on a place and also in which
    // order.
    static std::vector<Node*> Children(Node* place) {
        std::vector<Node*> out;
        for (size_t i = 0; i < place->ChildCount(); ++i)
            out.push_back(place->Child(i));
        return out;
    }
    static std::vector<Node*> Raw(const std::vector<Ref<Node>>& refs) {
        std::vector<Node*> out;
        for (const auto& r : refs)
            out.push_back(r.Get());
        return out;
    }

    Testing::Harness h;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* control = nullptr;
    Engine::Button* button = nullptr;
    Velmora::SwapPlaces* swap = nullptr;
};

struct Stacks {
    int left, right;
};

class SwapPlacesStacksTest : public SwapPlacesTest, public ::testing::WithParamInterface<Stacks> {};

TEST_P(SwapPlacesStacksTest, WholeStacksChangePlacesInOrderAndTheButtonRestsFor0_4s) {
    auto fromLeft = Stack(left, GetParam().left, "L");
    auto fromRight = Stack(right, GetParam().right, "R");
    // World positions from before the press, left stack first and then right. The check after the
    // exchange walks them with k in the same order, so both loops must keep it.
    std::vector<glm::vec3> before;
    for (auto* list : {&fromLeft, &fromRight})
        for (const auto& n : *list)
            before.push_back(n->Position());

    button->Press();
    EXPECT_FALSE(button->interactable);
    h.Seconds(0.15);
    EXPECT_EQ(Children(left), Raw(fromLeft)) << "nothing moves during the first wait";

    h.Seconds(0.1);
    EXPECT_EQ(Children(right), Raw(fromLeft));
    EXPECT_EQ(Children(left), Raw(fromRight));
    size_t k = 0;
    for (auto* list : {&fromLeft, &fromRight}) {
        // A node must end on the x of the place it moved to, whatever its own offset was: L1 goes
        // from -0.4 to 1.5, while its height and z stay as they were.
        const float x = (list == &fromLeft ? right : left)->Position().x;
        for (const auto& n : *list) {
            const glm::vec3 p = n->Position();
            EXPECT_FLOAT_EQ(p.x, x) << n->Name();
            EXPECT_FLOAT_EQ(p.y, before[k].y) << n->Name() << " keeps its height";
            EXPECT_FLOAT_EQ(p.z, before[k].z) << n->Name();
            ++k;
        }
    }
    EXPECT_FALSE(button->interactable);
    // The lists of nodes to move are empty after the exchange, so nothing carries over into the
    // next press.
    EXPECT_TRUE(swap->leftChilds.empty() && swap->rightChilds.empty());

    h.Seconds(0.2);
    EXPECT_TRUE(button->interactable);
}

// Besides two filled places, the cases cover one empty side, either way round, and both empty; the
// button must lock and come back in each.
INSTANTIATE_TEST_SUITE_P(Stacks, SwapPlacesStacksTest,
                         ::testing::Values(Stacks{2, 1}, Stacks{0, 1}, Stacks{3, 0}, Stacks{0, 0}),
                         [](const auto& info) {
                             // Gives names such as L2R1; GoogleTest needs them unique and without
                             // spaces or punctuation.
                             return "L" + std::to_string(info.param.left) + "R" +
                                    std::to_string(info.param.right);
                         });

TEST_F(SwapPlacesTest, OnlyWhatStoodThereAtThePressMoves) {
    auto fromLeft = Stack(left, 2, "L");
    auto fromRight = Stack(right, 1, "R");
    button->Press();
    h.Seconds(0.1);
    // Joins the left place after the press but before the exchange, so it must stay where it is.
    Node* late = h.world.CreateNode("Late", left);
    h.world.Destroy(fromLeft[0].Get()); // e.g. a merged tile going away
    h.Seconds(0.15);
    // L0 was destroyed during the wait and has to be passed over, leaving L1 to move alone.
    EXPECT_EQ(Children(right), (std::vector<Node*>{fromLeft[1].Get()}));
    // Late kept its place, so the arriving R0 comes after it in child order.
    EXPECT_EQ(Children(left), (std::vector<Node*>{late, fromRight[0].Get()}));
}

TEST_F(SwapPlacesTest, HidingTheControlMidPressDropsThatPress) {
    auto fromLeft = Stack(left, 1, "L");
    Node* elsewhere = h.world.CreateNode("Elsewhere");
    button->Press();
    h.Seconds(0.1);
    // 0.1 s after the press is still inside the first wait, so the exchange is pending when the
    // control is hidden.
    control->SetActive(false); // the tile phase ended
    h.Seconds(0.5);
    EXPECT_EQ(Children(left), Raw(fromLeft)) << "no exchange once hidden";

    // Next board: the node has gone elsewhere and the control is back.
    fromLeft[0]->SetParent(elsewhere);
    Ref<Node> fresh = h.world.CreateNode("Fresh", right);
    control->SetActive(true);
    // The earlier press locked the button, and the test doesn't count on a dropped press to unlock
    // it.
    button->interactable = true;
    button->Press();
    h.Seconds(0.25);
    // Had the old press left L0 in its list, this exchange would have pulled it from Elsewhere
    // onto the right place.
    EXPECT_EQ(fromLeft[0]->Parent(), elsewhere) << "the dropped press carried nothing over";
    EXPECT_EQ(Children(left), (std::vector<Node*>{fresh.Get()}));
    EXPECT_TRUE(Children(right).empty());
}

} // namespace
