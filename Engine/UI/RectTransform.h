#pragma once
#include "Engine/Component.h"
#include "Engine/UI/Rect.h"

#include <array>
#include <glm/glm.hpp>

namespace Engine {

class Canvas;

// Places a user-interface element inside its parent element's rectangle (the nearest ancestor
// with a RectTransform or a Canvas; plain nodes between are passed over). Units are the
// canvas's: reference pixels on a screen canvas, the canvas node's local units on a world one.
//
// The anchors are fractions of the parent's rectangle; the element's corners sit at the
// anchors plus offsetMin / offsetMax, which anchoredPosition (the pivot's offset from the
// anchor point) and sizeDelta (size beyond the anchors' span) express another way. The pivot
// (a fraction of the element's own rectangle) is the origin of the element's frame. The node's
// own placement applies on top, in the parent's frame: position as an extra offset, rotation
// and scale around the pivot.
class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    // Templates may give offsetMin / offsetMax instead of anchoredPosition / sizeDelta.
    void Fields(FieldIO& io) override;

    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (1.0f - pivot); }
    void SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax);
    // Anchors and offsets that make the element fill its parent.
    void Stretch();

    // The canvas this element is laid out on: the nearest one at or above its node.
    Canvas* GetCanvas() const;
    // The element's rectangle in its own frame (origin at the pivot).
    Rect LocalRect() const;
    // From the element's frame to its canvas's frame.
    glm::mat4 ToCanvas() const;
    // From the element's frame to where it is drawn: world space for a world-space canvas,
    // screen pixels (origin top-left, y down, z 0) for a screen canvas; ToCanvas alone when
    // the element has no canvas.
    glm::mat4 WorldMatrix() const;
    // The rectangle's corners through WorldMatrix: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
};

} // namespace Engine
