#pragma once
#include "Engine/Camera/Camera.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <limits>
#include <string>

namespace Testing {

// A rectangle on the screen, in pixels (origin top-left, y down), from the layout itself: a
// screen element's corners, or the projection of a block or picture through the camera.
struct Area {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};

    bool Empty() const { return min.x > max.x || min.y > max.y; }
    float Width() const { return Empty() ? 0 : max.x - min.x; }
    float Height() const { return Empty() ? 0 : max.y - min.y; }
    void Add(const glm::vec2& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Area& a) {
        if (a.Empty()) return;
        Add(a.min);
        Add(a.max);
    }
    // Overlap in square pixels (touching edges do not overlap).
    float Overlap(const Area& o) const {
        const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
        const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
        return w > 0 && h > 0 ? w * h : 0;
    }
    bool Inside(const Area& o, float slack = 0.5f) const {
        return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack &&
               max.y <= o.max.y + slack;
    }
    std::string Describe() const {
        return "[" + std::to_string(int(min.x)) + "," + std::to_string(int(min.y)) + " - " +
               std::to_string(int(max.x)) + "," + std::to_string(int(max.y)) + "]";
    }
};

// A screen-canvas element's rectangle.
inline Area ScreenArea(const Engine::Node* node) {
    Area a;
    auto* rt = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return a;
    for (const glm::vec3& c : rt->WorldCorners())
        a.Add(glm::vec2(c));
    return a;
}

// A world-canvas element's rectangle through the camera.
inline Area WorldCanvasArea(const Engine::Node* node, const Engine::Camera& camera) {
    Area a;
    auto* rt = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return a;
    for (const glm::vec3& c : rt->WorldCorners())
        a.Add(glm::vec2(camera.WorldToScreenPoint(c)));
    return a;
}

// A block's eight corners through the camera.
inline Area BlockArea(const Engine::MeshRenderer& block, const Engine::Camera& camera) {
    Area a;
    const Engine::Node* node = block.GetNode();
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1 ? 0.5f : -0.5f), (k & 2 ? 0.5f : -0.5f), (k & 4 ? 0.5f : -0.5f));
        a.Add(glm::vec2(camera.WorldToScreenPoint(node->TransformPoint(block.center + corner * block.size))));
    }
    return a;
}

// A picture's rectangle where it is drawn (its sprite keeps its aspect inside its size).
inline Area PictureArea(const Engine::SpriteRenderer& picture, const Engine::Camera& camera) {
    Area a;
    if (!picture.sprite) return a;
    const Engine::Node* node = picture.GetNode();
    glm::vec2 half = picture.size * 0.5f;
    const float aspect =
        picture.sprite->Height() > 0 ? picture.sprite->Width() / picture.sprite->Height() : 1.0f;
    if (aspect > 1)
        half.y /= aspect;
    else
        half.x *= aspect;
    const glm::vec3 scale = node->LossyScale();
    glm::vec3 right = node->TransformDirection({1, 0, 0}) * scale.x,
              up = node->TransformDirection({0, 1, 0}) * scale.y;
    if (picture.billboard) {
        const glm::quat turn = camera.GetNode()->Rotation();
        right = turn * glm::vec3(1, 0, 0) * std::abs(scale.x);
        up = turn * glm::vec3(0, 1, 0) * std::abs(scale.y);
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            a.Add(glm::vec2(
                camera.WorldToScreenPoint(node->Position() + right * (half.x * sx) + up * (half.y * sy))));
    return a;
}

} // namespace Testing
