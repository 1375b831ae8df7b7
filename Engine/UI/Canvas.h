#pragma once
#include "Engine/Component.h"
#include "Engine/UI/Rect.h"

#include <glm/glm.hpp>

namespace Engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// Root of a user-interface tree. A screen canvas covers the screen, drawn over the 3D view (one
// with a negative sorting order is a backdrop, drawn behind it), in
// reference pixels: the layout is made for referenceResolution and scaled to the actual screen,
// matching its width (matchWidthOrHeight 0, the default: a taller screen gets more room at top
// and bottom), its height (1), or a blend between; with fitScreen it matches whichever keeps the
// whole reference layout on the screen (the width on a tall phone, the height on a tablet or a
// landscape window), so no element falls off or into another. A world-space canvas lies in its node's x–y
// plane, its size the sizeDelta of its node's RectTransform in node units, and takes touches
// through its world camera.
class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Among screen canvases, higher is drawn (and touched) on top.
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1248.0f, 2688.0f};
    float matchWidthOrHeight = 0.0f;
    bool fitScreen = false;

    void Fields(FieldIO& io) override;

    void SetWorldCamera(Camera* camera);
    Camera* WorldCamera() const;

    // Screen pixels per reference pixel on a screen canvas; 1 on a world one.
    float ScaleFactor() const;
    // The canvas's rectangle in its own frame (origin at its pivot).
    Rect LocalRect() const;
    // From the canvas's frame to world space, or to screen pixels (origin top-left, y down).
    glm::mat4 CanvasToWorld() const;

private:
    Ref<Camera> worldCamera_;
};

} // namespace Engine
