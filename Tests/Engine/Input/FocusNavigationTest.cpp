/*
 * Checks that requested moves carry a focus from button to button, that a ring shows it, and that
 * activating presses the focused button. The fixture puts six buttons on one canvas in a fresh
 * world. Tests request a move or an activation, run frames through the harness, then read the
 * focused name, the list of targets or the recorded presses. While the ring is hidden, the first
 * request is spent on showing it, so most tests call Show before they walk.
 */
#include "Engine/Input/FocusNavigation.h"
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Engine::Button;
using Engine::FocusNavigation;
using Engine::Node;
using Engine::RectTransform;
using Engine::Screen;
using Move = FocusNavigation::Move;

// A screen of 1248 x 2688 pixels (one per layout unit) with a grid of buttons:
//   a b c      (row at y 800)
//   d   e      (row at y 1300, d a little lower than e)
//      f       (row at y 1800)
class FocusNavigationTest : public ::testing::Test {
protected:
    // The screen's size belongs to the whole process and not to this world, so the old one is kept
    // for TearDown. The offsets below count from the centre (624, 1344) with y up: a at (-400,
    // 544) lands at x 224, y 1344 - 544 = 800.
    void SetUp() override {
        savedWidth = Screen::Width();
        savedHeight = Screen::Height();
        Screen::SetSize(1248, 2688);
        canvas = Layer("screen", 0);
        Add(canvas, "a", {-400, 544});
        Add(canvas, "b", {0, 544});
        Add(canvas, "c", {400, 544});
        Add(canvas, "d", {-400, 24});
        Add(canvas, "e", {400, 64});
        Add(canvas, "f", {0, -456});
    }
    void TearDown() override { Screen::SetSize(savedWidth, savedHeight); }

    Node* Layer(const std::string& name, int order) {
        Node* n = h.world.CreateNode(name);
        n->AddComponent<RectTransform>();
        n->AddComponent<Engine::Canvas>()->sortingOrder = order;
        return n;
    }
    // A 200 x 120 button at an offset from the screen's centre (y up).
    Button* Add(Node* parent, const std::string& name, glm::vec2 offset, glm::vec2 size = {200, 120}) {
        Node* n = h.world.CreateNode(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        auto* button = n->AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a press calls
        // the listener.
        button->AddListener([this, name] { pressed.push_back(name); });
        buttons[name] = button;
        return button;
    }
    FocusNavigation& Focus() { return FocusNavigation::Of(h.world); }
    // An empty name stands for no focus, which is also what a hidden ring gives.
    std::string Focused() {
        Button* b = Focus().Focused();
        return b ? b->GetNode()->Name() : "";
    }
    // The names the moves reach, one frame each.
    std::vector<std::string> Walk(const std::vector<Move>& moves) {
        // A move made while the ring is hidden does not step, so the first entry is a real step
        // only if the ring is already shown.
        std::vector<std::string> seen;
        for (Move m : moves) {
            Focus().Request(m);
            h.Frames(1);
            seen.push_back(Focused());
        }
        return seen;
    }
    // The request is spent on showing the ring, so the focus lands on the first target, or where
    // it was before hiding, instead of stepping right.
    void Show() {
        Focus().Request(Move::Right);
        h.Frames(1);
    }

    int savedWidth = 0, savedHeight = 0;
    Node* canvas = nullptr;
    std::vector<std::string> pressed;
    std::map<std::string, Button*> buttons;
    // Declared last so that it is destroyed first: the buttons in its world hold listeners that
    // point at this fixture and write to pressed.
    Testing::Harness h;
};

TEST_F(FocusNavigationTest, TheFirstKeyShowsTheRingOnTheFirstTargetInReadingOrder) {
    EXPECT_EQ(Focused(), "");
    Show();
    EXPECT_EQ(Focused(), "a");
    // d's centre is at y 1344 - 24 = 1320 and e's at 1280. A plain sort by height would put e
    // first, so a difference of 40 pixels has to count as one row.
    std::vector<std::string> names;
    for (const auto& t : Focus().Targets())
        names.push_back(t.button->GetNode()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}))
        << "d sits a little lower than e and still reads before it";
}

TEST_F(FocusNavigationTest, SidewaysStepsInReadingOrderAndUpAndDownGoToTheNearestInThatDirection) {
    Show();
    // Six steps over six targets, starting from a, end on a again, so the last one shows the wrap.
    EXPECT_EQ(Walk({Move::Right, Move::Right, Move::Right, Move::Right, Move::Right, Move::Right}),
              (std::vector<std::string>{"b", "c", "d", "e", "f", "a"}));
    EXPECT_EQ(Walk({Move::Left}), (std::vector<std::string>{"f"})) << "wraps backwards too";
    // Starting on f: up to d, up to a, and as nothing lies higher, up again takes the previous
    // target and wraps to f. Down from f takes the next one, a, and down once more reaches d.
    EXPECT_EQ(Walk({Move::Up, Move::Up, Move::Up, Move::Down, Move::Down}),
              (std::vector<std::string>{"d", "a", "f", "a", "d"}))
        << "f up: d and e are about level, d nearer; nothing above a or below f: a step in reading order";
    // Left from d goes one back in reading order, to c at the end of the row above. From there e
    // lies straight below.
    Walk({Move::Left});
    EXPECT_EQ(Focused(), "c");
    EXPECT_EQ(Walk({Move::Down}), (std::vector<std::string>{"e"}));
}

TEST_F(FocusNavigationTest, ActivatingTouchesTheFocusedButtonAndTheFirstKeyTouchesNothing) {
    Focus().Activate();
    h.Frames(2);
    EXPECT_TRUE(pressed.empty()) << "the first key only shows the ring";
    EXPECT_EQ(Focused(), "a");
    Walk({Move::Right});
    Focus().Activate();
    h.Frames(2);
    EXPECT_EQ(pressed, (std::vector<std::string>{"b"}));
}

TEST_F(FocusNavigationTest, OffersOnlyWhatATouchWouldPressAndTheFilterAccepts) {
    // b, c, d and e each drop out for a different reason: not interactable, inactive, refused by
    // the filter and covered. That leaves a, then close in e's place, then f.
    buttons["b"]->interactable = false;
    buttons["c"]->GetNode()->SetActive(false);
    Focus().SetFilter([](const Button& b) { return b.GetNode()->Name() != "d"; });
    // A window on top over e: its own button covers e, so e cannot be touched.
    Node* window = Layer("window", 5);
    // At 300 x 200 around the same centre it covers all of e's 200 x 120.
    Add(window, "close", {400, 64}, {300, 200});
    Show();
    std::vector<std::string> names;
    for (const auto& t : Focus().Targets())
        names.push_back(t.button->GetNode()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "close", "f"}));
}

TEST_F(FocusNavigationTest, PassesToTheFollowingTargetWhenTheFocusedOneGoes) {
    Show();
    Walk({Move::Right, Move::Right, Move::Right}); // d
    // No move is requested after this: the frame alone has to notice that d is gone and pass the
    // focus on.
    buttons["d"]->GetNode()->SetActive(false);
    h.Frames(1);
    EXPECT_EQ(Focused(), "e");
    buttons["f"]->interactable = false;
    Walk({Move::Right});
    EXPECT_EQ(Focused(), "a") << "f takes no focus: e's next wraps to a";
}

TEST_F(FocusNavigationTest, TheRingSurroundsTheFocusAndATouchHidesIt) {
    Show();
    Walk({Move::Right}); // b: x 524..724, y 720..840 on screen
    Node* ring = nullptr;
    for (Node* n : h.world.PersistentRootNodes())
        if (n->Name() == "FocusRing") ring = n;
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    ASSERT_EQ(ring->ChildCount(), 8u);
    // The bounds start inside out, so the first corner replaces both, and the loop ends with the
    // box around all eight pieces.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < ring->ChildCount(); ++i) {
        for (const glm::vec3& c : ring->Child(i)->GetComponent<RectTransform>()->WorldCorners()) {
            lo = glm::min(lo, glm::vec2(c));
            hi = glm::max(hi, glm::vec2(c));
        }
    }
    EXPECT_LT(lo.x, 524);
    EXPECT_LT(lo.y, 720);
    EXPECT_GT(hi.x, 724);
    EXPECT_GT(hi.y, 840);
    EXPECT_GT(lo.x, 524 - 60) << "close around it, not the whole screen";
    EXPECT_LT(hi.y, 840 + 60);

    // Hiding clears what Focused reports, but the place is kept: the Right below shows the ring on
    // b again instead of stepping to c.
    Focus().PointerUsed();
    h.Frames(1);
    EXPECT_FALSE(ring->ActiveInHierarchy());
    EXPECT_EQ(Focused(), "");
    Walk({Move::Right});
    EXPECT_EQ(Focused(), "b") << "the next key shows it again where it was";
}

} // namespace
