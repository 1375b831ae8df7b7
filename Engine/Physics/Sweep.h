#pragma once
#include "Engine/Physics/Shape.h"

#include <glm/glm.hpp>
#include <optional>

namespace Engine {

// Depth below which two shapes only touch: stacked or side-by-side blocks whose faces meet
// neither overlap nor hit each other.
inline constexpr float ContactSlop = 1e-4f;

// Distances along the sweep over which the moving shape overlaps the fixed one.
struct SweepSpan {
    float enter;      // negative when they already overlap at the start
    float exit;       // infinite when the overlap lasts past the end of the sweep
    glm::vec3 normal; // the fixed shape's surface normal met at enter, facing the mover
};

// Moves `moving` along the unit `direction` (or the zero vector for a test in place) by up to
// maxDistance (may be infinite) and reports where it overlaps `fixed`; nothing when it never
// does within the sweep.
std::optional<SweepSpan> Sweep(const Shape& moving, const glm::vec3& direction, float maxDistance,
                               const Shape& fixed);

// Overlap in place (deeper than the contact slop).
bool Overlaps(const Shape& a, const Shape& b);

} // namespace Engine
