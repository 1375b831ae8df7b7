/*
 * Keeps a list of references to constraints in the order they were added and applies the usable
 * ones each frame. Removal only empties an entry, and Run sweeps out dead entries once its loop is
 * over, so the list holds gaps between runs.
 */
#include "Engine/Animation/LookAtSystem.h"

#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/World.h"

#include <memory>

namespace Engine {

LookAtSystem& LookAtSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<LookAtSystem>()) return *existing;
    return world.AddSystem(Phase::Constraints, std::make_unique<LookAtSystem>());
}

void LookAtSystem::Add(LookAtConstraint& constraint) {
    constraints_.emplace_back(&constraint);
}

void LookAtSystem::Remove(LookAtConstraint& constraint) {
    // Emptied rather than erased, since a constraint may be removed while Run is walking this
    // list, and erasing would shift the entries under the loop.
    for (Ref<LookAtConstraint>& c : constraints_)
        if (c.Raw() == &constraint) c.Reset();
}

void LookAtSystem::Run(World&) {
    for (const Ref<LookAtConstraint>& c : constraints_)
        if (LookAtConstraint* constraint = c.Get();
            constraint && constraint->constraintActive && constraint->IsActiveAndEnabled())
            constraint->Apply();
    std::erase_if(constraints_, [](const Ref<LookAtConstraint>& c) { return !c.Alive(); });
}

} // namespace Engine
