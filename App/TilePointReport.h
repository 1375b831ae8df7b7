#pragma once
#include "Engine/Object.h"

#include <glm/glm.hpp>

namespace Engine {
class Node;
class World;
} // namespace Engine

namespace Velmora::App {

// For scripts/measure (VELMORA_TILE_POINTS set): once per board in play, as soon as it has free
// tiles, prints the window points where each free tile takes a touch ("tile-point X Y"), so the
// script touches real tiles whatever the window's layout.
class TilePointReport {
public:
    // windowPerScreen: window coordinates per screen pixel.
    void Step(Engine::World& world, const glm::vec2& windowPerScreen);

private:
    Engine::Ref<Engine::Node> reported_; // the board last reported
};

} // namespace Velmora::App
