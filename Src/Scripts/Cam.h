#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

class Cam : public VLBehaviour {
    ENGINE_COMPONENT(Cam)
};

} // namespace Velmora
