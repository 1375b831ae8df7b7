#pragma once
#include "Engine/Object.h"
#include "Engine/System.h"

#include <vector>

namespace Engine {

class LookAtConstraint;

// Applies every enabled, active LookAtConstraint on an active node once a frame in the
// constraint phase, in the order they were enabled. Created on first use.
class LookAtSystem final : public System {
public:
    static LookAtSystem& Of(World& world);

    void Add(LookAtConstraint& constraint);
    void Remove(LookAtConstraint& constraint);
    void Run(World& world) override;

private:
    std::vector<Ref<LookAtConstraint>> constraints_;
};

} // namespace Engine
