#pragma once
#include "Engine/Animation/ConstraintSource.h"
#include "Engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Engine {

// Turns its node's forward (+z) axis towards the weighted mean position of its sources, in the
// constraint phase (after the late steps). The result is blended with the rotation at rest (the
// node's local rotation when the component woke) by the overall weight: 1 aims fully, 0 holds
// the rest rotation. By default the node turns about the world's y axis only, staying upright;
// with horizontalOnly off it aims in full 3D, keeping y up where it can. Sources that are gone
// or weigh nothing are passed over; with none left the node is not touched.
class LookAtConstraint final : public Component {
    ENGINE_COMPONENT(LookAtConstraint)
public:
    float weight = 1.0f;
    bool constraintActive = true;
    bool horizontalOnly = true;

    void Fields(FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    size_t SourceCount() const { return sources_.size(); }
    // A copy of the source at index (an empty one when out of range).
    ConstraintSource GetSource(size_t index) const;
    // Replaces the source at index; an index past the end appends.
    void SetSource(size_t index, const ConstraintSource& source);
    void AddSource(const ConstraintSource& source) { sources_.push_back(source); }
    void RemoveSource(size_t index);

    const glm::quat& RotationAtRest() const { return rotationAtRest_; }
    void SetRotationAtRest(const glm::quat& local) { rotationAtRest_ = local; }

    // Places the node now (the constraint system calls it every frame while active).
    void Apply();

private:
    std::vector<ConstraintSource> sources_;
    glm::quat rotationAtRest_{1, 0, 0, 0};
};

} // namespace Engine
