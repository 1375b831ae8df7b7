/*
 * Passes the fields of the animator's data structs to a FieldIO under fixed string keys; renaming
 * a key cuts it off from data already written with the old one.
 */
#include "Engine/Animation/AnimatorData.h"

#include "Engine/FieldIO.h"

namespace Engine {

void AnimatorParameter::Fields(FieldIO& io) {
    io("name", name);
    io("trigger", trigger);
    io("value", value);
}

void AnimationEvent::Fields(FieldIO& io) {
    io("time", time);
    io("function", function);
}

void AnimatorState::Fields(FieldIO& io) {
    io("name", name);
    io("duration", duration);
    io("loop", loop);
    io("events", events);
}

void AnimatorTransition::Fields(FieldIO& io) {
    io("from", from);
    io("to", to);
    io("conditions", conditions);
    io("exitTime", exitTime);
}

} // namespace Engine
