#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

class ResourcesManager : public VLBehaviour {
    ENGINE_COMPONENT(ResourcesManager)
};

} // namespace Velmora
