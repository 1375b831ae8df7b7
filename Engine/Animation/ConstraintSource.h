#pragma once
#include "Engine/Node.h"
#include "Engine/Object.h"

namespace Engine {

class FieldIO;

// A node a constraint follows, and how much it counts among the constraint's sources.
struct ConstraintSource {
    Ref<Node> sourceNode;
    float weight = 1.0f;

    void Fields(FieldIO& io);
};

} // namespace Engine
