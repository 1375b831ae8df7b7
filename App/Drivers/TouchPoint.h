#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace Engine {
class World;
}

namespace Velmora {
class Mahjong;
}

namespace Velmora::App {

// A screen point where a touch reaches the tile's button through the real touch routing (the
// centre of its face, else another part that a higher neighbour leaves visible), or none when
// the tile cannot be touched from the camera.
std::optional<glm::vec2> TouchPoint(Engine::World& world, const Mahjong& tile);

} // namespace Velmora::App
