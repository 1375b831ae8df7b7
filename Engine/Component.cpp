/*
 * Reaches the world through the owning node and hands it enable changes and sequence requests;
 * with no node or world, a sequence request does nothing and starting one yields id 0.
 */
#include "Engine/Component.h"

#include "Engine/Node.h"
#include "Engine/SequenceRunner.h"
#include "Engine/World.h"

namespace Engine {

World* Component::GetWorld() const {
    return node_ ? node_->GetWorld() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again does not notify the world. The flag is stored before the call,
    // so the world already sees the new state.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (World* w = GetWorld()) w->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->InScene() && node_->ActiveInHierarchy() && !destroyed_;
}

SequenceId Component::StartSequence(Sequence sequence) {
    World* w = GetWorld();
    if (!w || !IsActiveAndEnabled()) return 0; // an inactive component runs no sequence
    return w->Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
    if (World* w = GetWorld()) w->Sequences().Stop(id);
}

void Component::StopAllSequences() {
    if (World* w = GetWorld()) w->Sequences().StopAll(*this);
}

} // namespace Engine
