#include "Src/Scripts/BoardView.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Velmora {

namespace {

// Samples over the picture of a tile face (the square at its centre), across and along.
constexpr int Samples = 7;
// Frames a fit settles in; the perspective makes the scale and the offset interact a little.
constexpr int FitRounds = 24;

// A block as seen from a camera turned by yaw: in axes where that camera looks along +z, as an
// unturned one does. Exact for quarter turns, which keep blocks axis-aligned.
BoardView::Box Unturned(const BoardView::Box& b, const glm::quat& unturn) {
    const glm::vec3 a = unturn * b.min, c = unturn * b.max;
    return {glm::min(a, c), glm::max(a, c)};
}

// The ray from eye to a point, of length length, meets the box before its end.
bool Blocks(const BoardView::Box& box, const glm::vec3& eye, const glm::vec3& dir, float length) {
    float enter = 0.0f, leave = length - 1e-4f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-9f) {
            if (eye[a] < box.min[a] || eye[a] > box.max[a]) return false;
            continue;
        }
        float t1 = (box.min[a] - eye[a]) / dir[a], t2 = (box.max[a] - eye[a]) / dir[a];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

// other lies over tile: the tile's own cover test (a sweep of its block straight up) meets it.
bool Covers(const BoardView::Box& other, const BoardView::Box& tile) {
    return other.min.y >= tile.max.y - 1e-3f && other.min.x < tile.max.x - 1e-4f &&
           other.max.x > tile.min.x + 1e-4f && other.min.z < tile.max.z - 1e-4f &&
           other.max.z > tile.min.z + 1e-4f;
}

void AddCorners(const BoardView::Box& b, std::vector<glm::vec3>& out) {
    for (int i = 0; i < 8; ++i)
        out.push_back({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
}

} // namespace

glm::quat BoardView::Rotation(float pitch, float yaw) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

float BoardView::WorstVisible(const std::vector<Box>& unturnedTiles, const glm::vec3& unturnedEye,
                              float yaw) {
    const glm::quat unturn = glm::angleAxis(glm::radians(-yaw), glm::vec3(0, 1, 0));
    std::vector<Box> tiles;
    tiles.reserve(unturnedTiles.size());
    for (const Box& b : unturnedTiles)
        tiles.push_back(Unturned(b, unturn));
    const glm::vec3 eye = unturn * unturnedEye;
    float worst = 1.0f;
    std::vector<const Box*> occluders;
    for (const Box& tile : tiles) {
        // Only what rises above the face and lies towards the eye can hide it.
        occluders.clear();
        const float nearZ = tile.max.z, loX = std::min(tile.min.x, eye.x), hiX = std::max(tile.max.x, eye.x);
        for (const Box& other : tiles)
            if (&other != &tile && other.max.y > tile.max.y + 1e-3f && other.min.z < nearZ &&
                other.max.x > loX && other.min.x < hiX && !Covers(other, tile))
                occluders.push_back(&other);
        int seen = 0;
        const float side = std::min(tile.max.x - tile.min.x, tile.max.z - tile.min.z);
        const glm::vec3 corner{(tile.min.x + tile.max.x - side) * 0.5f, tile.max.y,
                               (tile.min.z + tile.max.z - side) * 0.5f};
        for (int i = 0; i < Samples; ++i)
            for (int j = 0; j < Samples; ++j) {
                const glm::vec3 p =
                    corner + glm::vec3(side * (i + 0.5f) / Samples, 0, side * (j + 0.5f) / Samples);
                const glm::vec3 d = p - eye;
                const float length = glm::length(d);
                const glm::vec3 dir = d / length;
                if (std::none_of(occluders.begin(), occluders.end(),
                                 [&](const Box* o) { return Blocks(*o, eye, dir, length); }))
                    ++seen;
            }
        worst = std::min(worst, static_cast<float>(seen) / (Samples * Samples));
        if (worst <= 0.0f) break;
    }
    return worst;
}

glm::vec3 BoardView::Frame(Engine::Camera& camera, const std::vector<glm::vec3>& points,
                           const Engine::Rect& frame, const glm::quat& rotation) {
    Engine::Node* node = camera.GetNode();
    node->SetRotation(rotation);
    glm::vec3 centre{0.0f};
    for (const auto& p : points)
        centre += p;
    centre /= static_cast<float>(std::max<size_t>(1, points.size()));
    const glm::vec3 forward = node->Forward(), right = node->Right(), up = node->Up();
    float distance = 30.0f;
    glm::vec3 position = centre - forward * distance;
    const float focal = 0.5f * static_cast<float>(Engine::Screen::Height()) /
                        std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (int round = 0; round < FitRounds; ++round) {
        node->SetPosition(position);
        const Engine::ScreenProjection project(camera);
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const auto& p : points) {
            const glm::vec3 s = project(p);
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-3f)), room = frame.Size();
        const float scale = std::max(size.x / room.x, size.y / room.y);
        const glm::vec2 offset = (lo + hi) * 0.5f - frame.Center();
        // Pixels to world units at the content's depth; screen y grows downwards.
        const float depth = glm::dot(centre - position, forward);
        position += (right * offset.x - up * offset.y) * (depth / focal);
        position += forward * (depth * (1.0f - scale));
    }
    node->SetPosition(position);
    return position;
}

BoardView::Placement BoardView::Fit(Engine::Camera& camera, const std::vector<Box>& tiles,
                                    const std::vector<Box>& shown, const Engine::Rect& frame,
                                    const Settings& settings) {
    std::vector<glm::vec3> points;
    for (const Box& b : tiles)
        AddCorners(b, points);
    for (const Box& b : shown)
        AddCorners(b, points);
    Placement best{};
    best.worstVisible = -1.0f;
    if (points.empty() || frame.Size().x <= 0 || frame.Size().y <= 0) return best;
    for (float pitch = settings.minPitch; pitch <= settings.maxPitch + 1e-3f; pitch += settings.pitchStep) {
        const glm::vec3 position = Frame(camera, points, frame, Rotation(pitch, settings.yaw));
        const float visible = WorstVisible(tiles, position, settings.yaw);
        if (visible > best.worstVisible) best = {position, pitch, visible};
        if (visible >= settings.minVisible) break;
    }
    camera.GetNode()->SetRotation(Rotation(best.pitch, settings.yaw));
    camera.GetNode()->SetPosition(best.position);
    return best;
}

} // namespace Velmora
