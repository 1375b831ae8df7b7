#pragma once
#include "Engine/Node.h"

namespace Velmora {

class VLPlacementExtensions {
public:
    // Local position 0, no local rotation, local scale 1.
    static Engine::Node& ResetLocalPlacement(Engine::Node& that);
    // World position 0, no world rotation, local scale 1.
    static Engine::Node& ResetWorldPlacement(Engine::Node& that);
};

} // namespace Velmora
