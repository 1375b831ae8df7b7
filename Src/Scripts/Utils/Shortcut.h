#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// Marks a node in a scene for quick finding while editing content; it does nothing at run time.
class Shortcut : public VLBehaviour {
    ENGINE_COMPONENT(Shortcut)
};

} // namespace Velmora
