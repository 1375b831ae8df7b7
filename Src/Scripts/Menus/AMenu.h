#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

// A full screen: shown and hidden only through these two calls.
class AMenu : public VLBehaviour {
public:
    // Activates the screen's node.
    virtual void Display();
    // Deactivates it.
    virtual void Hide();
};

} // namespace Velmora
