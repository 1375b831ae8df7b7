#pragma once
#include <glm/glm.hpp>

namespace Engine {

// A component that follows a touch while it is held (a slider), rather than taking a press on
// release like a Button. TouchInput routes a touch that goes down on the handler's node to it
// until the touch goes up, wherever the touch moves. Points are in the rectangle frame of the
// node's RectTransform (origin at its pivot, reference pixels on a screen canvas).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnPointerDown(const glm::vec2& local) = 0;
    virtual void OnDrag(const glm::vec2& local) = 0;
    virtual void OnPointerUp(const glm::vec2& /*local*/) {}
};

} // namespace Engine
