#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

class Player : public VLBehaviour {
    ENGINE_COMPONENT(Player)
};

} // namespace Velmora
