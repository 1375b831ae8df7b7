#pragma once
#include "Engine/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Node;
class World;
} // namespace Engine

namespace Velmora::App {

// For scripts/measure (VELMORA_TILE_POINTS set): while a board is in play, prints the window
// points where each free tile takes a touch ("tile-points", then a "tile-point X Y" line per
// tile) whenever they changed, so the script touches real tiles whatever the window's layout.
// It looks four times a second until the points stay the same for a second (the camera has
// settled), then not again until a touch or another board, so a measured idle board pays
// nothing for it.
class TilePointReport {
public:
    // windowPerScreen: window coordinates per screen pixel; touched: input came this frame.
    void Step(Engine::World& world, const glm::vec2& windowPerScreen, bool touched);

private:
    Engine::Ref<Engine::Node> board_; // the board looked at
    std::vector<glm::vec2> reported_;
    int framesToLook_ = 0;
    int sameLooks_ = 0;
};

} // namespace Velmora::App
