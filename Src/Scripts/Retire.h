#pragma once

namespace Engine {
class Node;
}

namespace Velmora {

// Takes node and everything under it out of play at once: deactivated (no update, timed step,
// animation event, collider or touch), its tweens stopped without completing, and destroyed
// at the end of the frame. For what belongs to a board or a level that is being left.
void Retire(Engine::Node& node);

} // namespace Velmora
