/*
 * Passes the interactable flag to FieldIO and runs the listeners under a label naming the node.
 */
#include "Engine/UI/Button.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"

namespace Engine {

void Button::Fields(FieldIO& io) {
    io("interactable", interactable);
}

void Button::Press() {
    listeners_.Invoke(GetNode() ? "Button on " + GetNode()->Name() : "Button");
}

} // namespace Engine
