/*
 * Drives toggles, sliders, buttons, drop-downs and input fields the way a player does and checks
 * their values, their listeners and the nodes that display them. A test builds a control under the
 * canvas, mostly from a JSON template, works out a screen point with At and queues touches there.
 * Touches and typed text are handled with the next frame, so a frame has to run before the result
 * is checked. Screen size and keyboard are static state that outlives a test, so the fixture sets
 * them up and puts them back.
 */
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/Keyboard.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/TouchInput.h"
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Engine::Button;
using Engine::Dropdown;
using Engine::InputField;
using Engine::Keyboard;
using Engine::Node;
using Engine::RectTransform;
using Engine::Screen;
using Engine::Slider;
using Engine::Toggle;
using Engine::TouchInput;

// A screen canvas on a half-size screen (one screen pixel per two reference pixels) to build
// widgets on from template data, touched through TouchInput.
class WidgetTest : public ::testing::Test {
protected:
    // The old size is saved before it is overwritten, and the new one is set before the canvas
    // exists. The components are registered before any template is built, because templates name
    // them by type.
    void SetUp() override {
        savedWidth = Screen::Width();
        savedHeight = Screen::Height();
        Screen::SetSize(624, 1344);
        Engine::RegisterEngineComponents();
        canvas = h.world.CreateNode("canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
    }
    // Runs while the world still exists, so a keyboard left open can be cancelled before its field
    // goes away. Support is switched on again for the test that turns it off.
    void TearDown() override {
        Screen::SetSize(savedWidth, savedHeight);
        Keyboard::SetSupported(true);
        if (auto k = Keyboard::Current()) k->Cancel();
    }

    Node* Build(const std::string& json) {
        // Malformed JSON throws in parse, while a template that cannot be built gives an empty
        // tree and so a null result. Adopt takes over the tree and hangs it under the canvas; the
        // returned pointer does not own the node.
        auto tree = Engine::Templates::Build(nlohmann::ordered_json::parse(json), "widget.json");
        return tree ? h.world.Adopt(std::move(tree), canvas) : nullptr;
    }
    // The screen point at a fraction of a node's rectangle (0, 0: bottom-left).
    static glm::vec2 At(const Node* node, glm::vec2 fraction = {0.5f, 0.5f}) {
        auto c = node->GetComponent<RectTransform>()->WorldCorners();
        // Starts in corner 0 and goes along the bottom edge to corner 3 and up the left edge to
        // corner 1. Fractions below 0 or above 1 are allowed and give points outside the
        // rectangle, which the drag tests use.
        glm::vec3 p = c[0] + fraction.x * (c[3] - c[0]) + fraction.y * (c[1] - c[0]);
        return glm::vec2(p);
    }
    TouchInput& Input() { return TouchInput::Of(h.world); }
    // Runs the frame that delivers the touch, so callers can check the effect right away.
    void Tap(glm::vec2 point) {
        Input().Touch(point);
        h.Frames(1);
    }
    // Offset and size are in reference pixels, twice the screen pixels that At returns. The
    // listener copies name, since the parameter is gone by the time a press arrives.
    Button* AddButton(const std::string& name, glm::vec2 offset, glm::vec2 size) {
        Node* n = h.world.CreateNode(name, canvas);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        auto* b = n->AddComponent<Button>();
        b->AddListener([this, name] { pressed.push_back(name); });
        return b;
    }

    int savedWidth = 0, savedHeight = 0;
    Node* canvas = nullptr;
    // Names of the pressed buttons in order, filled by the listeners from AddButton.
    std::vector<std::string> pressed;
    // Declared last and so destroyed first: the listeners living in the world write to pressed,
    // which must still exist while the world is torn down.
    Testing::Harness h;
};

// Toggle ------------------------------------------------------------------------------------------

constexpr const char* ToggleTemplate = R"({
  "name": "vibration",
  "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                 {"type": "Toggle", "isOn": true, "graphic": {"node": "check", "component": "Image"}}],
  "children": [{"name": "check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]
})";

using WidgetToggleTest = WidgetTest;

TEST_F(WidgetToggleTest, APressFlipsItAndItsCheckMarkShowsOnlyWhileOn) {
    Node* node = Build(ToggleTemplate);
    auto* toggle = node->GetComponent<Toggle>();
    auto* check = node->Find("check")->GetComponent<Engine::Image>();
    // The template has no Button, so the toggle has to supply its own. The test stops here if it
    // did not, as the pointer is used further down.
    ASSERT_NE(toggle->GetButton(), nullptr) << "a button is added for the presses";
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) {
        changes.push_back(on);
        // Checked inside the listener, because afterwards the order of the two could no longer be
        // told.
        EXPECT_EQ(check->Enabled(), on) << "the check mark is set before the listeners run";
    });

    Tap(At(node));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    Tap(At(node));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // A third tap would turn the toggle off; with its button disabled the value stays on and no
    // third change is recorded.
    toggle->GetButton()->interactable = false;
    Tap(At(node));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(WidgetToggleTest, SettingItFromCodeRunsTheListenersOnlyOnAChange) {
    auto* toggle = Build(ToggleTemplate)->GetComponent<Toggle>();
    int calls = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++calls; });
    // The template starts switched on, so this sets the value it already has and must stay silent.
    toggle->SetIsOn(true);
    EXPECT_EQ(calls, 0);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(calls, 0);
    // The silent setter skips the listeners but still has to update the check mark.
    EXPECT_FALSE(toggle->graphic->Enabled());
    // Off to on is one change; the repeated call after it is none, hence one call in total.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(calls, 1);
}

// A switch and a volume slider that drive each other, as a settings row does: each handler
// sets the other control, and the change-only rule stops the echo after one more call.
TEST_F(WidgetToggleTest, ACoupledToggleAndSliderSettleAfterOneEcho) {
    auto* toggle = Build(ToggleTemplate)->GetComponent<Toggle>();
    Node* sliderNode = h.world.CreateNode("volume", canvas);
    auto* slider = sliderNode->AddComponent<Slider>();
    // The maximum has to be raised before the value is set, because values are clamped to the
    // range. The slider then agrees with the toggle, which starts on, and no listener is attached
    // yet to record the setup.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(10);
    std::vector<std::string> stored;
    toggle->onValueChanged.AddListener([&](bool on) {
        stored.push_back(on ? "switch on" : "switch off");
        slider->SetValue(on ? 10.0f : 0.0f);
    });
    slider->onValueChanged.AddListener([&](float v) {
        // Stores its line only after setting the toggle, so an echo that was not stopped would
        // show up as an extra switch entry in front of the volume entry.
        toggle->SetIsOn(v != 0);
        stored.push_back("volume " + std::to_string(static_cast<int>(v)));
    });

    toggle->SetIsOn(false);
    // The toggle stores its line and sets the slider to 0; the slider sets the toggle to off,
    // which it already is, so nothing runs, and stores its own line. This needs the toggle to hold
    // its new state before it calls its listeners.
    EXPECT_EQ(stored, (std::vector<std::string>{"switch off", "volume 0"}));
    EXPECT_EQ(slider->Value(), 0.0f);
    stored.clear();
    toggle->SetIsOn(true);
    EXPECT_EQ(stored, (std::vector<std::string>{"switch on", "volume 10"}));
}

// Slider ------------------------------------------------------------------------------------------

// 800 × 100 reference pixels; the fill and the handle move across areas inset 50 on each side.
constexpr const char* SliderTemplate = R"({
  "name": "volume",
  "components": [{"type": "RectTransform", "sizeDelta": [800, 100]},
                 {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5,
                  "fillRect": {"node": "fillArea/fill", "component": "RectTransform"},
                  "handleRect": {"node": "handleArea/handle", "component": "RectTransform"}}],
  "children": [
    {"name": "fillArea",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [50, 0], "offsetMax": [-50, 0]}],
     "children": [{"name": "fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                   "offsetMin": [0, 0], "offsetMax": [0, 0]}, {"type": "Image"}]}]},
    {"name": "handleArea",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [50, 0], "offsetMax": [-50, 0]}],
     "children": [{"name": "handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                     "sizeDelta": [60, 0]}, {"type": "Image"}]}]}
  ]
})";

using WidgetSliderTest = WidgetTest;

TEST_F(WidgetSliderTest, TheValueStaysInTheRangeAndOnWholeNumbersWhenAsked) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // The normalized value is (value - min) / (max - min), also for a reversed range: (3 - 10) /
    // (0 - 10) = 0.7. An empty range gives 0 instead of dividing by zero. Whole numbers apply to
    // the value, not to the limits: 2.4 becomes 2, and (2 - 0.5) / 2 = 0.75.
    const Case cases[] = {
        {0, 10, false, 3.3f, 3.3f, 0.33f},
        {0, 10, false, -2, 0, 0},
        {0, 10, false, 12, 10, 1},
        {0, 10, true, 3.4f, 3, 0.3f},
        {0, 10, true, 3.6f, 4, 0.4f},
        {10, 0, false, 3, 3, 0.7f},
        {4, 4, false, 9, 4, 0},
        {0.5f, 2.5f, true, 2.4f, 2, 0.75f},
    };
    for (const Case& c : cases) {
        auto* slider = h.world.CreateNode("s", canvas)->AddComponent<Slider>();
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_NEAR(slider->NormalizedValue(), c.normalized, 1e-5f)
            << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(WidgetSliderTest, ListenersRunOnlyWhenTheValueChangesAlsoThroughNewRules) {
    auto* slider = Build(SliderTemplate)->GetComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider->SetValue(5);
    slider->SetValue(5.2f); // rounds to the same whole number
    // Changes the value to 8 silently, so that the smaller maximum set below has something to cut.
    slider->SetValueWithoutNotify(8);
    EXPECT_TRUE(changes.empty());
    slider->SetMaxValue(6); // the value no longer fits
    slider->SetWholeNumbers(false);
    slider->SetNormalizedValue(0.25f);
    // The new maximum pulls 8 down to 6, the first call. Allowing fractions keeps 6 and is silent,
    // and 0.25 of 0..6 is 1.5, which would have been rounded if whole numbers were still on.
    EXPECT_EQ(changes, (std::vector<float>{6, 1.5f}));
}

TEST_F(WidgetSliderTest, TheFillAndTheHandleFollowTheValue) {
    Node* node = Build(SliderTemplate);
    auto* slider = node->GetComponent<Slider>();
    auto* fill = node->Find("fillArea/fill")->GetComponent<RectTransform>();
    auto* handle = node->Find("handleArea/handle")->GetComponent<RectTransform>();
    // No value has been set from code yet, so the 5 of 10 in the template must already have placed
    // the fill.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f) << "placed from the template's value";
    slider->SetValue(3);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
    // Both anchors of the handle meet at the value, so it keeps its own width of 60 and only
    // moves, while the fill keeps its left anchor at 0 and stretches.
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.3f);
    // 30 % across the 700-wide area that starts 50 in: 260 reference pixels from the left edge.
    EXPECT_NEAR(At(handle->GetNode()).x, At(node, {0, 0}).x + 130.0f, 0.01f);
}

TEST_F(WidgetSliderTest, ADragMovesTheValueAlongTheHandleAreaUntilTheTouchGoesUp) {
    Node* node = Build(SliderTemplate);
    auto* slider = node->GetComponent<Slider>();
    // Fractions are taken from the handle area because the value follows that area, not the whole
    // slider. 0.2 of it is 50 + 140 = 190 reference pixels from the slider's left edge, against
    // 160 for 0.2 of the slider.
    Node* area = node->Find("handleArea");
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    Input().TouchDown(At(area, {0.2f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f) << "delivered with the next frame";
    h.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    Input().TouchMove(At(area, {0.7f, 3.0f})); // off the slider above: still held
    // Past the right end, so the value is held at 10. It comes in the same frame as the move to
    // 0.7, and both must be delivered, as 7 and 10 appear separately in the changes.
    Input().TouchMove(At(area, {1.5f, 0.5f}));
    h.Frames(1);
    Input().TouchMove(At(area, {-1.0f, 0.5f}));
    Input().TouchUp(At(area, {-1.0f, 0.5f}));
    Input().TouchMove(At(area, {0.9f, 0.5f})); // no longer held
    h.Frames(1);
    // Down at 0.2 gives 2, the moves give 7, 10 and 0. Going up at the same point adds nothing,
    // and the move to 0.9 after it is ignored.
    EXPECT_EQ(changes, (std::vector<float>{2, 7, 10, 0}));

    slider->interactable = false;
    // Covers the slider's place, and being the first sibling puts it beneath the slider. It would
    // be pressed if the disabled slider let the touch through.
    AddButton("under", {0, 0}, {1248, 400})->GetNode()->SetAsFirstSibling();
    // An active slider would go to 5 here, so the 0 that remains shows the touch had no effect on
    // it.
    Tap(At(area, {0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(pressed.empty()) << "a slider that is not interactable still swallows the touch";
}

// Touch routing ---------------------------------------------------------------------------------

using WidgetDragTest = WidgetTest;

TEST_F(WidgetDragTest, AButtonIsPressedOnlyWhenTheTouchGoesUpOnTheButtonItWentDownOn) {
    Button* left = AddButton("left", {-300, 0}, {400, 400});
    AddButton("right", {300, 0}, {400, 400});
    // 300 screen pixels are the 600 reference pixels between the button centres. The buttons cover
    // x from 62 to 262 and from 362 to 562 on the screen, so x = 312 falls in the gap between
    // them.
    glm::vec2 onLeft = At(left->GetNode()), onRight = onLeft + glm::vec2(300, 0), nowhere{312, 20};
    struct Case {
        std::vector<glm::vec2> path; // down, moves..., up
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {{onLeft, onLeft}, {"left"}}, {{onLeft, onRight, onLeft}, {"left"}}, // slid off and back
        {{onLeft, onRight}, {}},      {{nowhere, onRight}, {}},
        {{onLeft, nowhere}, {}},
    };
    for (const Case& c : cases) {
        pressed.clear();
        Input().TouchDown(c.path.front());
        // Visits only the points between the first and the last, so a path of two points has no
        // moves. Comparing i + 1 avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            Input().TouchMove(c.path[i]);
        Input().TouchUp(c.path.back());
        // The whole gesture is delivered in this one frame, so the routing must follow the order
        // of the events and not just the last position.
        h.Frames(1);
        EXPECT_EQ(pressed, c.pressed) << "path of " << c.path.size();
    }
}

TEST_F(WidgetDragTest, ADragBegunElsewhereDoesNotMoveASliderItCrossesAndANewTouchEndsTheHeldOne) {
    auto* slider = Build(SliderTemplate)->GetComponent<Slider>();
    Node* area = slider->GetNode()->Find("handleArea");
    Button* button = AddButton("below", {0, -600}, {400, 200});
    // The touch belongs to the button it went down on. It neither moves the slider it crosses nor
    // presses the button, as it goes up elsewhere.
    Input().TouchDown(At(button->GetNode()));
    Input().TouchMove(At(area, {0.9f, 0.5f}));
    Input().TouchUp(At(area, {0.9f, 0.5f}));
    h.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_TRUE(pressed.empty());

    Input().TouchDown(At(area, {0.1f, 0.5f}));
    Input().TouchDown(At(button->GetNode())); // the slider's touch ends here
    Input().TouchMove(At(area, {0.9f, 0.5f}));
    Input().TouchUp(At(button->GetNode()));
    h.Frames(1);
    // The first touch set 1 before it was replaced. The move to 0.9 belongs to the button's touch,
    // or the value would be 9.
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(pressed, (std::vector<std::string>{"below"}));
}

// Dropdown ------------------------------------------------------------------------------------------

// A drop-down high on the screen; its list holds a backdrop over the whole screen and, below the
// caption, rows 100 high made from the item template.
constexpr const char* DropdownTemplate = R"({
  "name": "samples",
  "components": [{"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [600, 100]},
                 {"type": "Dropdown", "options": ["control", "A", "B"], "value": 1,
                  "captionText": {"node": "caption", "component": "Text"},
                  "list": {"node": "list"}, "itemTemplate": {"node": "list/content/item"}}],
  "children": [
    {"name": "caption", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "Text"}]},
    {"name": "list", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [1248, 2688]},
                                   {"type": "Button"}],
     "children": [{"name": "content", "components": [{"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [600, 300]}],
                   "children": [{"name": "item",
                                 "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 100]}, {"type": "Button"}],
                                 "children": [{"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}
  ]
})";

using WidgetDropdownTest = WidgetTest;

TEST_F(WidgetDropdownTest, APressOpensTheListOfOptionsAndAnItemChoosesAndCloses) {
    Node* node = Build(DropdownTemplate);
    auto* dropdown = node->GetComponent<Dropdown>();
    auto* caption = node->Find("caption")->GetComponent<Engine::Text>();
    // The template's value 1 picks the second option, and the caption shows it before anything is
    // pressed.
    EXPECT_EQ(caption->text, "A");
    EXPECT_FALSE(node->Find("list")->ActiveSelf());
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    Tap(At(node));
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(node->Find("list")->ActiveSelf());
    // Stops the test if a row is missing, because the rows are indexed below.
    ASSERT_EQ(dropdown->Items().size(), 3u);
    std::vector<std::string> labels;
    for (const auto& item : dropdown->Items())
        labels.push_back(item->GetComponentInChildren<Engine::Text>()->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"control", "A", "B"}));
    Node* first = dropdown->Items()[0].Get();
    Node* last = dropdown->Items()[2].Get();
    // Last minus first is positive for a lower row, so y grows downwards on the screen. Two rows
    // of 100 reference pixels are 100 screen pixels at half size.
    EXPECT_NEAR(At(last).y - At(first).y, 100.0f, 0.01f) << "each row one row lower (200 reference pixels)";
    EXPECT_FALSE(node->Find("list/content/item")->ActiveSelf()) << "the template stays hidden";

    // The row is destroyed by the tap below, which leaves last dangling; the reference is what can
    // still be asked whether the node lives.
    Engine::Ref<Node> chosen(last);
    Tap(At(last));
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->SelectedText(), "B");
    EXPECT_EQ(caption->text, "B");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(node->Find("list")->ActiveSelf());
    EXPECT_FALSE(chosen.Alive()) << "the rows are gone once the list closes";
}

TEST_F(WidgetDropdownTest, TheBackdropOrTheSameOptionClosesWithoutAChange) {
    Node* node = Build(DropdownTemplate);
    auto* dropdown = node->GetComponent<Dropdown>();
    int calls = 0;
    dropdown->onValueChanged.AddListener([&](int) { ++calls; });
    Tap(At(node));
    // The rows are 600 reference pixels wide and centred, on the screen x from 162 to 462. At x =
    // 20 only the backdrop is hit, the Button on the list node itself.
    Tap({20, 1300}); // far from the rows
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap(At(node));
    // Row 1 is the option already chosen, so the list closes but the listener stays silent.
    Tap(At(dropdown->Items()[1].Get()));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(calls, 0);

    dropdown->Show();
    // The list was opened from code and nothing is pressed here: deactivating the node alone has
    // to close it.
    node->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded()) << "leaving the screen closes the list";
}

TEST_F(WidgetDropdownTest, TheValueStaysAmongTheOptions) {
    auto* dropdown = Build(DropdownTemplate)->GetComponent<Dropdown>();
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    dropdown->SetValue(7);
    dropdown->SetValue(-3);
    dropdown->SetValueWithoutNotify(1);
    // 7 is cut to the last index 2 and -3 to 0; the silent setter adds nothing.
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->SelectedText(), "");
    EXPECT_EQ(dropdown->GetNode()->Find("caption")->GetComponent<Engine::Text>()->text, "");
    dropdown->SetValue(4);
    // With no options there is no valid index other than the resting value 0, so 4 is not kept for
    // later either.
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->AddOptions({"control", "red", "blue"});
    dropdown->SetValue(2);
    EXPECT_EQ(dropdown->SelectedText(), "blue");
    // Only the last SetValue added an entry. Clearing moved the value from 1 to 0 and setting 4 on
    // an empty list did nothing, both without a call.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
}

TEST_F(WidgetDropdownTest, AListWithoutAnItemTemplateDoesNotOpen) {
    // Has options but neither list nor item template, so Show must give up with a log message. The
    // capture starts before Show in order to catch it.
    auto* dropdown = h.world.CreateNode("bare", canvas)->AddComponent<Dropdown>();
    dropdown->AddOptions({"one"});
    Testing::LogCapture log;
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(log.Contains("a drop-down list needs a list and an item template to open"));
}

// Input field ---------------------------------------------------------------------------------------

constexpr const char* InputTemplate = R"({
  "name": "password",
  "components": [{"type": "RectTransform", "sizeDelta": [600, 100]},
                 {"type": "InputField", "contentType": 1,
                  "textComponent": {"node": "text", "component": "Text"}, "placeholder": {"node": "hint", "component": "Text"}}],
  "children": [{"name": "text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Password"}]}]
})";

using WidgetInputTest = WidgetTest;

TEST_F(WidgetInputTest, APressOpensTheKeyboardAndWhatIsTypedShowsUntilItIsConfirmed) {
    Node* node = Build(InputTemplate);
    auto* field = node->GetComponent<InputField>();
    auto* shown = node->Find("text")->GetComponent<Engine::Text>();
    auto* hint = node->Find("hint")->GetComponent<Engine::Text>();
    // Set before the listeners are added, so it does not appear among the changes. The field shows
    // stars but keeps the real text, which the keyboard receives when it opens.
    field->SetText("ab");
    EXPECT_EQ(shown->text, "**");
    EXPECT_FALSE(hint->Enabled());
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });

    Tap(At(node));
    auto keyboard = Keyboard::Current();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(keyboard->Text(), "ab");
    EXPECT_TRUE(keyboard->GetSettings().secure);
    EXPECT_EQ(keyboard->GetSettings().placeholder, "Password");

    keyboard->Type("c");
    // Takes two bytes in UTF-8, so counting bytes would show five stars. It also needs just one of
    // the four backspaces below.
    keyboard->Type("ü");
    h.Frames(1);
    EXPECT_EQ(field->GetText(), "abcü");
    EXPECT_EQ(shown->text, "****") << "one star per character, not per byte";
    keyboard->Backspace();
    keyboard->Backspace();
    keyboard->Backspace();
    keyboard->Backspace();
    h.Frames(1);
    EXPECT_TRUE(hint->Enabled()) << "the placeholder shows while the text is empty";
    keyboard->Type("x");
    keyboard->Submit();
    h.Frames(1);
    // Changes are gathered per frame: c and ü arrive together as one, the four backspaces as
    // another. The x typed in the same frame as the submit is still reported before the edit ends.
    EXPECT_EQ(changes, (std::vector<std::string>{"abcü", "", "x"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
    EXPECT_FALSE(field->IsFocused());
    // Extra frames show that a finished edit is not reported a second time.
    h.Frames(3);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(WidgetInputTest, EveryWayOfEndingAnEditEndsItOnce) {
    struct Case {
        const char* how;
        std::string text; // after the edit
    };
    // Only cancelling brings back the text from before the edit. Losing the keyboard to another
    // field or being hidden keeps what was typed.
    for (const Case& c : {Case{"cancel", "old"}, Case{"other field", "oldnew"}, Case{"hidden", "oldnew"}}) {
        Node* node = Build(InputTemplate);
        auto* field = node->GetComponent<InputField>();
        // Plain content shows the text itself, so the displayed text can be compared with the
        // expected one below instead of stars.
        field->contentType = Engine::InputContentType::Standard;
        field->SetText("old");
        std::vector<std::string> ends;
        field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
        field->ActivateInputField();
        Keyboard::Current()->Type("new");
        std::string how = c.how;
        if (how == "cancel") {
            Keyboard::Current()->Cancel();
        } else if (how == "other field") {
            // Activating a second field takes the keyboard over, which must end the edit of the
            // first.
            Build(InputTemplate)->GetComponent<InputField>()->ActivateInputField();
        } else {
            node->SetActive(false);
        }
        // A second frame is run so that an ending reported twice would be seen.
        h.Frames(2);
        EXPECT_EQ(ends, (std::vector<std::string>{c.text})) << how;
        EXPECT_EQ(field->GetText(), c.text) << how;
        EXPECT_EQ(node->Find("text")->GetComponent<Engine::Text>()->text, c.text) << how;
        // In the other field case the second field still holds the keyboard, and the next case
        // needs it free. The first field has to be done by now, since it stays in the world while
        // ends goes out of scope.
        if (auto k = Keyboard::Current()) k->Cancel();
        h.Frames(1);
    }
}

TEST_F(WidgetInputTest, TheTextIsCutToTheCharacterLimit) {
    auto* field = Build(InputTemplate)->GetComponent<InputField>();
    struct Case {
        int limit;
        std::string set, text;
    };
    // A limit of 0 means no limit. The limit counts characters: two of héllo are hé, which is
    // three bytes, and cutting by bytes would split the é.
    const Case cases[] = {{0, "unlimited text", "unlimited text"},
                          {4, "dinosaur", "dino"},
                          {2, "héllo", "hé"},
                          {3, "ab", "ab"}};
    for (const Case& c : cases) {
        field->SetCharacterLimit(c.limit);
        field->SetText(c.set);
        EXPECT_EQ(field->GetText(), c.text) << c.limit;
    }
    // Lifts the last limit so that the whole word is stored first; otherwise the cut could come
    // from SetText and not from the new limit.
    field->SetCharacterLimit(0);
    field->SetText("dinosaur");
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->GetText(), "din") << "a new limit cuts the text";
    field->ActivateInputField();
    // The keyboard gets the limit as well when it opens.
    EXPECT_EQ(Keyboard::Current()->GetSettings().characterLimit, 3);
}

TEST_F(WidgetInputTest, WithoutAKeyboardAPressDoesNothing) {
    // Stays off beyond this test unless TearDown switches it on again.
    Keyboard::SetSupported(false);
    Node* node = Build(InputTemplate);
    Tap(At(node));
    EXPECT_FALSE(node->GetComponent<InputField>()->IsFocused());
    EXPECT_EQ(Keyboard::Current(), nullptr);
}

} // namespace
