/*
 * Checks where laid out rectangles end up, on the screen or in the world. The fixture puts one
 * canvas on a screen of half the reference size. Tests add elements under it, set anchors, pivot,
 * position and size, and compare the world corners with numbers worked out by hand. No frame is
 * run in between, so the corners have to follow the current values at once, a new screen size or
 * parent scale included. The screen size is shared by the whole process, so each test puts it
 * back.
 */
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::Canvas;
using Engine::Node;
using Engine::RectTransform;
using Engine::Screen;

// Where a screen element lands, in screen pixels (y down).
struct ScreenBox {
    // The expected boxes are written as four bare numbers, so this order must stay. Top is smaller
    // than bottom because y runs down.
    float left, top, right, bottom;
};

// Takes each edge from a single corner, which gives the right box only for an element that is not
// turned.
ScreenBox BoxOf(const RectTransform& rt) {
    auto c = rt.WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    return {c[0].x, c[1].y, c[2].x, c[0].y};
}

// Allows a hundredth of a pixel for float rounding; what names the failing case.
void ExpectBox(const ScreenBox& actual, const ScreenBox& expected, const char* what) {
    EXPECT_NEAR(actual.left, expected.left, 0.01) << what;
    EXPECT_NEAR(actual.top, expected.top, 0.01) << what;
    EXPECT_NEAR(actual.right, expected.right, 0.01) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 0.01) << what;
}

class TouchLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = Screen::Width();
        savedHeight = Screen::Height();
        // Against the reference of 1248 x 2688 both directions give a scale of 0.5, so it makes no
        // difference here whether width or height is matched.
        Screen::SetSize(624, 1344);
        Node* n = h.world.CreateNode("canvas");
        n->AddComponent<RectTransform>();
        canvas = n->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::SetSize(savedWidth, savedHeight); }

    // Anchors and pivot keep their defaults, which are at the centre: the nested test sets a size
    // alone and expects a centred panel.
    RectTransform* Element(Node* parent) {
        return h.world.CreateNode("e", parent)->AddComponent<RectTransform>();
    }

    int savedWidth = 0, savedHeight = 0;
    Testing::Harness h;
    Canvas* canvas = nullptr;
};

TEST_F(TouchLayoutTest, AnchorsOffsetsAndPivotPlaceElementsOnTheScaledScreen) {
    // sizeDelta is added to the span between the anchors. For the bottom bar that span is 1248, so
    // it is 1248 - 20 = 1228 wide, or 614 on screen, from 5 to 619. Its lower edge is 20 up, or 10
    // on screen, at 1344 - 10 = 1334, and a height of 50 pixels puts its top at 1284.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        ScreenBox expected;
    };
    // The screen is half the reference: every reference pixel is half a screen pixel.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {262, 647, 362, 697}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 624, 1344}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {10, 15, 60, 40}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-20, 100}, {5, 1284, 619, 1334}},
        {"pivot at the right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {200, 100},
         {212, 647, 312, 697}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(canvas->GetNode());
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        ExpectBox(BoxOf(*rt), c.expected, c.what);
    }
}

TEST_F(TouchLayoutTest, OffsetsAreAnotherFormOfPositionAndSize) {
    RectTransform* rt = Element(canvas->GetNode());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    // Offsets are the distances of the lower left and upper right corners from their anchors. The
    // size is their difference, (-10 - 10, 120 - 20) = (-20, 100), and the position is the lower
    // one plus pivot times size: 10 - 10 = 0 and 20 + 0 = 20.
    rt->SetOffsets({10, 20}, {-10, 120});
    EXPECT_EQ(rt->sizeDelta, glm::vec2(-20, 100));
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 20));
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-10, 120));

    // The template names its component by a string, so the types have to be registered before
    // Build looks it up.
    Engine::RegisterEngineComponents();
    auto built = Engine::Templates::Build(nlohmann::ordered_json::parse(R"({
        "name": "bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                       "pivot": [0.5, 0], "offsetMin": [10, 20], "offsetMax": [-10, 120]}]})"),
                                          "bar.json");
    ASSERT_TRUE(built);
    // The world takes over the built tree, and bar is a plain pointer into it. The offsets
    // describe the same bar as the "bottom bar" case, hence the same box.
    Node* bar = h.world.Adopt(std::move(built), canvas->GetNode());
    ExpectBox(BoxOf(*bar->GetComponent<RectTransform>()), {5, 1284, 619, 1334}, "from a template");
}

TEST_F(TouchLayoutTest, TheCanvasMatchesTheScreenWidthByDefault) {
    RectTransform* header = Element(canvas->GetNode());
    header->anchorMin = {0, 1};
    header->anchorMax = {1, 1};
    header->pivot = {0.5f, 1};
    header->sizeDelta = {0, 200};

    Screen::SetSize(1080, 2700); // a taller phone than the reference
    // The width decides: 1080 / 1248 is about 0.865, so the canvas is 2700 / 0.865, or 3120 units
    // high, and the header covers about 173 pixels.
    float scale = 1080.0f / 1248.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-5);
    EXPECT_NEAR(canvas->LocalRect().Size().y, 2700 / scale, 0.01);
    ExpectBox(BoxOf(*header), {0, 0, 1080, 200 * scale}, "header on a tall screen");

    // At 1 the height decides, giving about 1.004. At 0.5 the result is the geometric mean of both
    // scales, about 0.932, and not their average.
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->ScaleFactor(), 2700.0f / 2688.0f, 1e-5);
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(scale * 2700.0f / 2688.0f), 1e-5);
}

TEST_F(TouchLayoutTest, NestedElementsFollowTheirParentsRectangleAndPlacement) {
    RectTransform* panel = Element(canvas->GetNode());
    panel->sizeDelta = {400, 400};
    // A plain node between is passed over.
    Node* group = h.world.CreateNode("group", panel->GetNode());
    // group has no RectTransform, so the anchors refer to the panel, which covers x 212..412 and y
    // 572..772. The element's 100 units are 50 pixels, taken from the panel's top right.
    RectTransform* corner = Element(group);
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    corner->sizeDelta = {100, 100};
    ExpectBox(BoxOf(*corner), {362, 572, 412, 622}, "in the panel's top-right corner");

    // The panel's own scale grows it around its pivot, children with it.
    panel->GetNode()->SetLocalScale(glm::vec3(2));
    // Doubled around its centre (312, 672), the panel is 400 pixels wide. The element in its
    // corner doubles to 100 pixels and stays in that corner.
    ExpectBox(BoxOf(*panel), {112, 472, 512, 872}, "scaled panel");
    ExpectBox(BoxOf(*corner), {412, 472, 512, 572}, "child of the scaled panel");
    EXPECT_EQ(corner->GetCanvas(), canvas);
}

TEST_F(TouchLayoutTest, AWorldCanvasLiesInItsNodesPlane) {
    Node* n = h.world.CreateNode("sign");
    n->SetPosition({5, 1, 0});
    n->SetLocalScale(glm::vec3(0.01f)); // a hundred canvas units to the metre
    n->SetLocalEulerAngles({0, 90, 0});
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    auto* world = n->AddComponent<Canvas>();
    world->renderMode = Engine::RenderMode::WorldSpace;

    RectTransform* label = Element(n);
    label->anchorMin = {0, 0};
    label->anchorMax = {0.5f, 1};
    label->sizeDelta = {0, 0};
    // The canvas measures 2 x 1 metres around (5, 1, 0), and the label fills its left half. Its
    // bottom-left corner is 1 to the left and 0.5 down, so z is 1 and y 0.5. Its top-right corner
    // is on the middle line, at z 0 and y 1.5.
    auto c = label->WorldCorners();
    // Turned a quarter about y, the canvas's x runs along world -z.
    EXPECT_NEAR(c[0].x, 5, 1e-4);
    EXPECT_NEAR(c[0].y, 0.5f, 1e-4);
    EXPECT_NEAR(c[0].z, 1.0f, 1e-4);
    EXPECT_NEAR(c[2].y, 1.5f, 1e-4);
    EXPECT_NEAR(c[2].z, 0.0f, 1e-4);
    // The fixture's half-size screen has no effect on a canvas that lies in the world.
    EXPECT_FLOAT_EQ(world->ScaleFactor(), 1.0f);
}

} // namespace
