#pragma once
#include "Engine/Physics/Shape.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Uniform grid over a set of boxes, rebuilt in one pass: cells about the size of an average
// box, so a query the size of a few boxes looks at a few cells whatever the number of boxes.
// Boxes far larger than the average sit in a list that every query checks.
class BroadPhaseGrid {
public:
    void Build(const std::vector<Bounds>& items);
    // Appends to out, once each, the indices of the items whose bounds meet the query's.
    // The query may be unbounded (infinite) on any side.
    void Query(const Bounds& query, std::vector<uint32_t>& out);

private:
    struct CellRange {
        glm::ivec3 lo, hi;
    };
    CellRange RangeOf(const Bounds& b) const;
    int CellIndex(int x, int y, int z) const { return (z * dims_.y + y) * dims_.x + x; }
    void Visit(uint32_t item, const Bounds& query, std::vector<uint32_t>& out);

    std::vector<Bounds> items_;
    glm::vec3 origin_{0.0f}, cellSize_{1.0f};
    glm::ivec3 dims_{0};
    std::vector<uint32_t> cellStart_; // items of cell i: entries_[cellStart_[i] .. cellStart_[i + 1])
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> oversized_;
    std::vector<uint32_t> seen_; // per item: the last query that reported it
    uint32_t query_ = 0;
};

} // namespace Engine
