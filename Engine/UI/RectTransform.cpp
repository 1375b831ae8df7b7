/*
 * Works out where an element lies by walking up its ancestors on each query; no result is kept.
 * FrameOf recurses to the nearest canvas, then on the way back resolves anchors and offsets
 * against each parent rectangle and chains the matrices. The public queries read its result, and
 * the world ones add the canvas's own transform.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/ComponentLookup.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

// A laid-out rectangle and the way from its frame to the canvas's.
struct Frame {
    Rect rect;
    glm::mat4 toCanvas{1.0f};
};

Node* LayoutParent(const Node& node) {
    for (Node* n = node.Parent(); n; n = n->Parent())
        if (FindComponent<RectTransform>(*n) || FindComponent<Canvas>(*n)) return n;
    return nullptr;
}

Frame FrameOf(const Node& node) {
    // A canvas ends the recursion, so a RectTransform on the same node is not consulted.
    if (auto* canvas = FindComponent<Canvas>(node)) return {canvas->LocalRect(), glm::mat4(1.0f)};
    auto* rt = FindComponent<RectTransform>(node);
    if (!rt) return {};
    Node* parentNode = LayoutParent(node);
    Frame parent = parentNode ? FrameOf(*parentNode) : Frame{};
    glm::vec2 parentSize = parent.rect.Size();
    // With a parent from (-200, -100) to (200, 100), anchors and pivot 0.5, position 0 and
    // sizeDelta 100, lo is (-50, -50) and hi is (50, 50).
    glm::vec2 lo = parent.rect.min + rt->anchorMin * parentSize + rt->OffsetMin();
    glm::vec2 hi = parent.rect.min + rt->anchorMax * parentSize + rt->OffsetMax();
    glm::vec2 size = hi - lo;
    glm::vec2 pivotPoint = lo + rt->pivot * size;
    Frame f;
    f.rect = {-rt->pivot * size, (1.0f - rt->pivot) * size};
    // The translation to the pivot stands outside the node's own matrix, so rotation and scale act
    // around the pivot.
    f.toCanvas = glm::translate(parent.toCanvas, glm::vec3(pivotPoint, 0.0f)) * node.LocalMatrix();
    return f;
}

} // namespace

void RectTransform::Fields(FieldIO& io) {
    io("anchorMin", anchorMin);
    io("anchorMax", anchorMax);
    io("pivot", pivot);
    io("anchoredPosition", anchoredPosition);
    io("sizeDelta", sizeDelta);
    if (io.Reading()) {
        // Seeded from the values just read, so if the io leaves them untouched SetOffsets gives
        // the same layout back. The pivot has to be read earlier because both conversions use it.
        glm::vec2 offsetMin = OffsetMin(), offsetMax = OffsetMax();
        io("offsetMin", offsetMin);
        io("offsetMax", offsetMax);
        SetOffsets(offsetMin, offsetMax);
    }
}

void RectTransform::SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
    // sizeDelta comes first because the next line uses it. Offsets -10 and 30 with pivot 0.5 give
    // size 40 and position 10.
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsets(glm::vec2(0.0f), glm::vec2(0.0f));
}

Canvas* RectTransform::GetCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (auto* canvas = FindComponent<Canvas>(*n)) return canvas;
    return nullptr;
}

Rect RectTransform::LocalRect() const {
    return FrameOf(*GetNode()).rect;
}

glm::mat4 RectTransform::ToCanvas() const {
    return FrameOf(*GetNode()).toCanvas;
}

glm::mat4 RectTransform::WorldMatrix() const {
    glm::mat4 toCanvas = ToCanvas();
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->CanvasToWorld() * toCanvas : toCanvas;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    Frame f = FrameOf(*GetNode());
    Canvas* canvas = GetCanvas();
    glm::mat4 m = canvas ? canvas->CanvasToWorld() * f.toCanvas : f.toCanvas;
    const Rect& r = f.rect;
    glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec3(m * glm::vec4(corners[i], 0.0f, 1.0f));
    return out;
}

} // namespace Engine
