/*
 * Works out the canvas's scale, rectangle and transform from its settings, its node and the screen
 * size. CanvasToWorld builds on LocalRect, and on a screen canvas both use ScaleFactor, so the
 * rectangle times the scale covers the screen. Nothing is cached: a resize or a changed field
 * shows at the next call.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/Camera/Camera.h"
#include "Engine/ComponentLookup.h"
#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void Canvas::Fields(FieldIO& io) {
    io("renderMode", renderMode);
    io("sortingOrder", sortingOrder);
    io("referenceResolution", referenceResolution);
    io("matchWidthOrHeight", matchWidthOrHeight);
    io("fitScreen", fitScreen);
    io("worldCamera", worldCamera_);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
}

Camera* Canvas::WorldCamera() const {
    return worldCamera_.Get();
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The divisions and log2 below need positive sizes, so a zero-sized screen or reference gives
    // 1.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    if (fitScreen) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blended in log space so a half-way match treats doubling and halving alike.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1000 x 1000 reference on a 2000 x 500 screen, m = 0.5 gives 2^(0.5 - 0.5) = 1, where
    // a plain average would give 1.25.
    return std::exp2((1 - m) * std::log2(w / referenceResolution.x) +
                     m * std::log2(h / referenceResolution.y));
}

Rect Canvas::LocalRect() const {
    auto* rt = FindComponent<RectTransform>(*GetNode());
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    glm::vec2 size(0.0f);
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        size = glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
               ScaleFactor();
    else if (rt)
        size = rt->sizeDelta;
    return {-pivot * size, (1.0f - pivot) * size};
}

glm::mat4 Canvas::CanvasToWorld() const {
    if (renderMode == RenderMode::WorldSpace) return GetNode()->LocalToWorld();
    float s = ScaleFactor();
    Rect rect = LocalRect();
    glm::mat4 m =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, static_cast<float>(Screen::Height()), 0.0f));
    // A point meets these steps in reverse: rect.min moves to the origin, y is flipped and scaled,
    // then the screen height is added. The bottom-left corner lands at (0, height), the top-left
    // at (0, 0).
    m = glm::scale(m, glm::vec3(s, -s, 1.0f));
    return glm::translate(m, glm::vec3(-rect.min, 0.0f));
}

} // namespace Engine
