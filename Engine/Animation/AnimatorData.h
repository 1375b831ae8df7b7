#pragma once
#include <string>
#include <vector>

namespace Engine {

class FieldIO;

// A parameter of an Animator: a bool, or a trigger (a bool that a transition resets when it
// fires on it).
struct AnimatorParameter {
    std::string name;
    bool trigger = false;
    bool value = false;

    void Fields(FieldIO& io);
};

// A call to a function of the node's components at a time into a state (seconds from its start).
struct AnimationEvent {
    float time = 0.0f;
    std::string function;

    void Fields(FieldIO& io);
};

// One animation: how long a cycle lasts, whether it repeats, and the events it raises.
struct AnimatorState {
    std::string name;
    float duration = 1.0f;
    bool loop = true;
    std::vector<AnimationEvent> events;

    void Fields(FieldIO& io);
};

// A move from one state to another. It fires when every condition holds and, if it has an exit
// time, once the state's normalized time has reached it. A condition names a parameter: "walk"
// holds while that bool is true (or that trigger is set), "!walk" while that bool is false.
struct AnimatorTransition {
    std::string from; // empty: from any state (other than the target itself)
    std::string to;
    std::vector<std::string> conditions;
    float exitTime = -1.0f; // normalized time to wait for; negative: none

    void Fields(FieldIO& io);
};

} // namespace Engine
