/*
 * Checks how a touch at a screen point finds a button and presses it, and how a button runs its
 * listeners. Buttons made by AddButton write their names into pressed; a test touches a point,
 * runs the frame that delivers the press and reads that list, or asks ButtonAt what lies there
 * without pressing. Screen canvases are tested at half the reference size, and the tile tests add
 * a camera and canvases lying in the world. The tests at the end press buttons directly, to cover
 * listeners that change, throw or are looked up by name.
 */
#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Button;
using Engine::Canvas;
using Engine::Node;
using Engine::RectTransform;
using Engine::Screen;
using Engine::TouchInput;

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = Screen::Width();
        savedHeight = Screen::Height();
        Screen::SetSize(624, 1344); // half the reference screen: one screen pixel per two
    }
    void TearDown() override { Screen::SetSize(savedWidth, savedHeight); }

    Canvas* ScreenCanvas(const std::string& name, int sortingOrder = 0) {
        Node* n = h.world.CreateNode(name);
        n->AddComponent<RectTransform>();
        auto* canvas = n->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // A button of the given size (reference pixels) centred at an offset from its parent's centre;
    // each press is recorded under its name.
    Button* AddButton(Node* parent, const std::string& name, glm::vec2 offset, glm::vec2 size) {
        Node* n = h.world.CreateNode(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        auto* button = n->AddComponent<Button>();
        // The name is copied into the listener, since the parameter does not outlive this call.
        button->AddListener([this, name] { pressed.push_back(name); });
        return button;
    }
    // Touches now; the press arrives with the next frame.
    void Tap(glm::vec2 point) {
        TouchInput::Of(h.world).Touch(point);
        h.Frames(1);
    }

    int savedWidth = 0, savedHeight = 0;
    std::vector<std::string> pressed;
    // Declared after pressed so that it is destroyed before it: the world's buttons hold listeners
    // that write there.
    Testing::Harness h;
};

TEST_F(TouchTest, AScreenButtonTakesTouchesOnItsRectangleInTheNextFrame) {
    Node* canvas = ScreenCanvas("screen")->GetNode();
    AddButton(canvas, "play", {0, -400}, {400, 200}); // on screen: x 212..412, y 822..922
    struct Case {
        glm::vec2 point;
        bool hits;
    };
    // The second and third points lie one pixel inside opposite corners. The misses lie above, to
    // the left of and below the button.
    const Case cases[] = {{{312, 872}, true},  {{213, 823}, true},  {{411, 921}, true},
                          {{312, 672}, false}, {{200, 872}, false}, {{312, 930}, false}};
    for (const Case& c : cases) {
        pressed.clear();
        TouchInput::Of(h.world).Touch(c.point);
        EXPECT_TRUE(pressed.empty()) << "delivered before the frame";
        h.Frames(1);
        EXPECT_EQ(pressed.size(), c.hits ? 1u : 0u) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TouchTest, TheTopmostScreenButtonTakesTheTouch) {
    Canvas* low = ScreenCanvas("low", 0);
    // 300 units are 150 pixels, so both buttons cover x 237..387 and y 597..747. A tap at the
    // centre is on both, and their order alone decides.
    Button* first = AddButton(low->GetNode(), "first", {0, 0}, {300, 300});
    AddButton(low->GetNode(), "second", {0, 0}, {300, 300});
    Tap({312, 672});
    EXPECT_EQ(pressed, (std::vector<std::string>{"second"})); // the later sibling is drawn over

    first->GetNode()->SetAsLastSibling();
    Tap({312, 672});
    EXPECT_EQ(pressed.back(), "first");

    // A canvas sorted higher lies over a later one sorted lower.
    Canvas* high = ScreenCanvas("high", 5);
    AddButton(high->GetNode(), "popup", {0, 0}, {100, 100});
    // As the first root this canvas would come lowest by sibling order, so the popup can win only
    // through its sortingOrder.
    high->GetNode()->SetAsFirstSibling();
    Tap({312, 672});
    EXPECT_EQ(pressed.back(), "popup");
    // The popup is 50 pixels wide, x 287..337, so x 372 misses it. A higher canvas takes a touch
    // only where it has a button.
    Tap({312 + 60, 672}); // beside the popup, inside the lower buttons
    EXPECT_EQ(pressed.back(), "first");
}

TEST_F(TouchTest, HiddenButtonsLetTouchesThroughAndUnpressableOnesSwallowThem) {
    Node* canvas = ScreenCanvas("screen")->GetNode();
    AddButton(canvas, "below", {0, 0}, {300, 300});
    Button* top = AddButton(canvas, "top", {0, 0}, {300, 300});

    // A disabled button and one on an inactive node are both passed over, so each of the two taps
    // reaches the button below.
    top->SetEnabled(false);
    Tap({312, 672});
    top->SetEnabled(true);
    top->GetNode()->SetActive(false);
    Tap({312, 672});
    EXPECT_EQ(pressed, (std::vector<std::string>{"below", "below"}));

    top->GetNode()->SetActive(true);
    // This state is different: the button still lies there and ButtonAt still returns it. The
    // touch ends at it without a press, and the count stays at two.
    top->interactable = false;
    Tap({312, 672});
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(TouchInput::Of(h.world).ButtonAt({312, 672}), top);

    // Disabling the canvas takes its buttons out as well, though they are still enabled
    // themselves.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TouchInput::Of(h.world).ButtonAt({312, 672}), nullptr);
}

TEST_F(TouchTest, WhatATouchReachesFollowsChangesMadeBetweenTouches) {
    Node* screen = ScreenCanvas("screen")->GetNode();
    TouchInput& input = TouchInput::Of(h.world);
    const glm::vec2 centre{312, 672};
    // Asking once before there is a button means the next answer is right only if the input
    // notices what was added since.
    EXPECT_EQ(input.ButtonAt(centre), nullptr);
    Button* late = AddButton(screen, "late", {0, 0}, {300, 300});
    EXPECT_EQ(input.ButtonAt(centre), late) << "a button added after a touch";

    // A disabled button destroyed with its node is forgotten (no stale pointer is followed).
    Button* disabled = AddButton(screen, "disabled", {0, 0}, {300, 300});
    disabled->SetEnabled(false);
    EXPECT_EQ(input.ButtonAt(centre), late);
    // Destroy takes effect at the end of a frame, so the frame has to run before the query meets a
    // button that is really gone.
    h.world.Destroy(disabled->GetNode());
    h.Frames(1);
    EXPECT_EQ(input.ButtonAt(centre), late);

    // A later sibling lies over it, until it moves onto a canvas sorted higher.
    Button* over = AddButton(screen, "over", {0, 0}, {300, 300});
    EXPECT_EQ(input.ButtonAt(centre), over);
    Node* high = ScreenCanvas("high", 5)->GetNode();
    // false keeps the local placement, so the button stays at the centre under its new canvas.
    late->GetNode()->SetParent(high, false);
    EXPECT_EQ(input.ButtonAt(centre), late);

    // A button whose element is removed takes no touch.
    h.world.Destroy(late->GetNode()->GetComponent<RectTransform>());
    // The removal also waits for the frame's end. After it, over comes up, having lain under late
    // since the move.
    h.Frames(1);
    EXPECT_EQ(input.ButtonAt(centre), over);
}

// Two board tiles, the upper one half a tile off, each with a button on a world-space canvas
// lying flat on its top, seen from the board camera.
class TileTouchTest : public TouchTest {
protected:
    // The camera is made before the tiles because Tile hands it to each canvas; in the other order
    // they would be given null.
    void SetUp() override {
        TouchTest::SetUp();
        Node* cameraNode = h.world.CreateNode("camera");
        cameraNode->SetPosition({0, 10, -6});
        cameraNode->LookAt({0, 0, 0});
        camera = cameraNode->AddComponent<Engine::Camera>();
        lower = Tile("lower", {0, 0, 0});
        upper = Tile("upper", {0.35f, 0.5f, 0.7f});
    }
    // The canvas sits 0.25 above the tile's centre, and a quarter turn about x lays it flat.
    // Nothing scales it, so its size is in world units: 0.7 along x and 1.4 along z.
    Node* Tile(const std::string& name, glm::vec3 position) {
        Node* tile = h.world.CreateNode(name);
        tile->SetPosition(position);
        Node* canvasNode = h.world.CreateNode("canvas", tile);
        canvasNode->SetLocalPosition({0, 0.25f, 0});
        canvasNode->SetLocalEulerAngles({90, 0, 0});
        canvasNode->AddComponent<RectTransform>()->sizeDelta = {0.7f, 1.4f};
        auto* canvas = canvasNode->AddComponent<Canvas>();
        canvas->renderMode = Engine::RenderMode::WorldSpace;
        canvas->SetWorldCamera(camera);
        // The size of zero given here does not last: Stretch makes the button fill the canvas, so
        // the tile's whole top can be touched.
        Button* b = AddButton(canvasNode, name, {0, 0}, {0, 0});
        b->GetNode()->GetComponent<RectTransform>()->Stretch();
        return tile;
    }
    // Drops the depth, so that a test can pick a point in the world and touch the spot where the
    // camera shows it.
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    Engine::Camera* camera = nullptr;
    Node* lower = nullptr;
    Node* upper = nullptr;
};

TEST_F(TileTouchTest, TheUpperTileHidesTheOneBelowUntilItIsGone) {
    // The line of sight through this point goes on to meet the lower tile's top at about (0.21,
    // 0.25, 0.64), inside its half size of 0.35 x 0.7. Both buttons lie under the touch, and the
    // nearer one has to take it.
    glm::vec2 shared = ScreenOf({0.2f, 0.75f, 0.3f}); // on the upper tile, above the lower
    glm::vec2 lowerOnly = ScreenOf({-0.25f, 0.25f, -0.5f});
    glm::vec2 nothing = ScreenOf({3, 0, 3});
    Tap(shared);
    Tap(lowerOnly);
    Tap(nothing);
    // Three taps leave two names, as the one beside both tiles presses nothing.
    EXPECT_EQ(pressed, (std::vector<std::string>{"upper", "lower"}));

    upper->SetActive(false);
    Tap(shared);
    EXPECT_EQ(pressed.back(), "lower");

    // A screen button over the board comes first.
    upper->SetActive(true);
    // In reference units this is the whole screen, so the point over the tiles is covered wherever
    // the camera shows it.
    AddButton(ScreenCanvas("screen")->GetNode(), "overlay", {0, 0}, {1248, 2688});
    Tap(shared);
    EXPECT_EQ(pressed.back(), "overlay");
}

TEST_F(TileTouchTest, AWorldCanvasWithoutALiveCameraTakesNoTouch) {
    // With the upper tile out, only the lower one can answer, so a null result comes from the
    // camera's state and not from another button.
    upper->SetActive(false);
    glm::vec2 point = ScreenOf({0, 0.25f, 0});
    camera->SetEnabled(false);
    EXPECT_EQ(TouchInput::Of(h.world).ButtonAt(point), nullptr);
    camera->SetEnabled(true);
    EXPECT_NE(TouchInput::Of(h.world).ButtonAt(point), nullptr);
}

TEST_F(TouchTest, ListenersRunInOrderAndCanBeRemoved) {
    Node* n = h.world.CreateNode("b");
    auto* button = n->AddComponent<Button>();
    std::vector<int> calls;
    Button::ListenerId one = button->AddListener([&] { calls.push_back(1); });
    Button::ListenerId two = button->AddListener([&] { calls.push_back(2); });
    button->AddListener([&] { calls.push_back(3); });
    EXPECT_NE(one, two);

    // Press calls the listeners at once: this button has no canvas or rectangle, and no frame is
    // run.
    button->Press();
    EXPECT_TRUE(button->RemoveListener(two));
    // The id is already gone, so a second removal finds nothing and says so with false.
    EXPECT_FALSE(button->RemoveListener(two));
    button->Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));

    button->RemoveAllListeners();
    button->Press();
    // The first press made three calls and the second two; the press after the listeners were
    // removed adds none.
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(button->ListenerCount(), 0u);
}

TEST_F(TouchTest, ChangesMadeDuringAPressApplyToTheNextOne) {
    auto* button = h.world.CreateNode("b")->AddComponent<Button>();
    std::vector<int> calls;
    // Captured by reference, because the id is known only after the first listener has been added.
    // It has its value by the time Press runs that listener.
    Button::ListenerId second = 0;
    button->AddListener([&] {
        calls.push_back(1);
        button->RemoveListener(second);
        button->AddListener([&] { calls.push_back(3); });
    });
    second = button->AddListener([&] { calls.push_back(2); });
    // A press goes through the listeners it started with: 2 still runs although the first listener
    // has just removed it, and the newly added 3 has to wait. Applying changes at once would give
    // 1 and 3 instead.
    button->Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(TouchTest, AThrowingListenerIsLoggedAndTheRestRun) {
    Testing::LogCapture log;
    auto* button = h.world.CreateNode("b")->AddComponent<Button>();
    int after = 0;
    button->AddListener([] { throw std::runtime_error("broken"); });
    // Added after the throwing one, so the counter reaches 1 only if the press goes on past the
    // exception.
    button->AddListener([&] { ++after; });
    button->Press();
    // An ASSERT, because the next line reads the last log entry and needs one to exist.
    ASSERT_TRUE(log.Contains("listener threw: broken"));
    EXPECT_EQ(log.lines.back().context, "Button on b");
    EXPECT_EQ(after, 1);
}

TEST_F(TouchTest, PressButtonFindsAnActivePressableButtonByName) {
    Node* canvas = ScreenCanvas("screen")->GetNode();
    // Two buttons share the name play. This first one is inactive, so the search has to go on to
    // the one inside the panel.
    AddButton(canvas, "play", {0, 0}, {10, 10})->GetNode()->SetActive(false);
    Node* panel = h.world.CreateNode("panel", canvas);
    AddButton(panel, "play", {0, 0}, {10, 10});
    AddButton(canvas, "locked", {0, 0}, {10, 10})->interactable = false;

    Testing::LogCapture log;
    TouchInput& input = TouchInput::Of(h.world);
    // No frame is needed, unlike with Touch: the listener has run by the time PressButton returns.
    EXPECT_TRUE(input.PressButton("play"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"play"}));
    EXPECT_FALSE(input.PressButton("locked"));
    // A button that is found but cannot be pressed gives false without a word; the log entry is
    // kept for a name that no active button has.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(input.PressButton("missing"));
    EXPECT_TRUE(log.Contains("no active button named \"missing\""));
    EXPECT_EQ(pressed.size(), 1u);
}

} // namespace
