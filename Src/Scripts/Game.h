#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

class Game : public VLBehaviour {
    ENGINE_COMPONENT(Game)
};

} // namespace Velmora
