/*
 * Checks that each edge setter moves one offset coordinate and leaves the other three and the
 * anchors alone. One table drives all four setters, and a fresh node for each row keeps one
 * setter's change out of the next.
 */
#include "GameUtils/Scripts/Utils/VlRectExtensions.h"

#include "Engine/Node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VlRectExtensions, EachEdgeMovesOneCornerCoordinate) {
    struct Case {
        const char* edge;
        void (*set)(Engine::RectTransform&, float);
        glm::vec2 offsetMin, offsetMax;
    };
    // From offsets (1, 2) .. (-3, -4); every setter is given 10.
    const std::vector<Case> cases = {
        {"left", VlRectExtensions::SetLeft, {10, 2}, {-3, -4}},
        {"bottom", VlRectExtensions::SetBottom, {1, 10}, {-3, -4}},
        {"right", VlRectExtensions::SetRight, {1, 2}, {-10, -4}},
        {"top", VlRectExtensions::SetTop, {1, 2}, {-3, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Engine::Node node("Panel");
        auto* rect = node.AddComponent<Engine::RectTransform>();
        rect->Stretch();
        // An off-centre pivot, different on each axis, would expose a setter that is right only
        // for a centred one.
        rect->pivot = {0.25f, 0.75f};
        rect->SetOffsets({1, 2}, {-3, -4});
        // Right and top store the negated value, so 10 becomes -10 in the maximum offset, while
        // left and bottom store 10 as given.
        c.set(*rect, 10);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(rect->OffsetMin()[i], c.offsetMin[i], 1e-5f);
            EXPECT_NEAR(rect->OffsetMax()[i], c.offsetMax[i], 1e-5f);
        }
        EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f));
        EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f));
    }
}

} // namespace
