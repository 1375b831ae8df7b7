#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// On an arrow's trigger volume: a board tile it meets is caught, taken off the board and carried
// along with the arrow until the flight ends.
class ArrowCatch : public VLBehaviour {
    ENGINE_COMPONENT(ArrowCatch)
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace Velmora
