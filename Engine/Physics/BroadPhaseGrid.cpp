/*
 * Sorts boxes into a uniform grid held as flat arrays, so a query looks only at the cells it
 * covers. Build copies the items, picks the cell size and fills the arrays; it must run again when
 * the items change, as nothing is updated in place. Query checks the oversized items, then the
 * covered cells, and passes what it finds through Visit, which drops repeats by a per-item query
 * number. Queries therefore write to the grid's state and cannot run at the same time.
 */
#include "Engine/Physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Cells per item the grid may use; past this the cells grow.
constexpr double CellBudgetPerItem = 8.0;
// An item spanning more cells than this goes to the oversized list.
constexpr long long MaxCellsPerItem = 64;

} // namespace

void BroadPhaseGrid::Build(const std::vector<Bounds>& items) {
    items_ = items;
    oversized_.clear();
    entries_.clear();
    seen_.assign(items.size(), query_);
    if (items.empty()) {
        dims_ = glm::ivec3(0);
        cellStart_.assign(1, 0);
        return;
    }

    Bounds all = items[0];
    glm::vec3 average(0.0f);
    for (const Bounds& b : items) {
        all.min = glm::min(all.min, b.min);
        all.max = glm::max(all.max, b.max);
        average += b.max - b.min;
    }
    average /= static_cast<float>(items.size());
    glm::vec3 extent = all.max - all.min;
    // Flat sets (a single layer) keep a sensible cell on their thin side.
    float thinnest = std::max({average.x, average.y, average.z, 1e-3f}) * 0.25f;
    // A quarter of the largest average side is the least cell size, which also keeps it above
    // zero: averages of 4, 4 and 0 give cells of 4, 4 and 1.
    cellSize_ = glm::max(average, glm::vec3(thinnest));
    double budget = CellBudgetPerItem * static_cast<double>(items.size()) + 64.0;
    for (;;) {
        glm::dvec3 d = glm::floor(glm::dvec3(extent) / glm::dvec3(cellSize_)) + 1.0;
        if (d.x * d.y * d.z <= budget) break;
        // Growing by the cube root of the excess brings the count near the budget: eight times too
        // many cells roughly doubles the cell size. The extra 1% keeps the loop moving when the
        // excess is tiny.
        cellSize_ *= static_cast<float>(std::cbrt(d.x * d.y * d.z / budget)) * 1.01f;
    }
    origin_ = all.min;
    dims_ = glm::ivec3(glm::floor(extent / cellSize_)) + 1;

    std::vector<uint32_t> counts(static_cast<size_t>(dims_.x) * dims_.y * dims_.z + 1, 0);
    std::vector<CellRange> ranges(items.size());
    std::vector<bool> inGrid(items.size(), false);
    for (uint32_t i = 0; i < items.size(); ++i) {
        CellRange r = RangeOf(items[i]);
        glm::ivec3 span = r.hi - r.lo + 1;
        if (static_cast<long long>(span.x) * span.y * span.z > MaxCellsPerItem) {
            oversized_.push_back(i);
            continue;
        }
        ranges[i] = r;
        inGrid[i] = true;
        for (int z = r.lo.z; z <= r.hi.z; ++z)
            for (int y = r.lo.y; y <= r.hi.y; ++y)
                for (int x = r.lo.x; x <= r.hi.x; ++x)
                    ++counts[CellIndex(x, y, z) + 1];
    }
    // Counts sit one place up, so the running sum turns them into start offsets: cells holding 2,
    // 0 and 3 items give 0, 2, 2, 5.
    for (size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    // Copied before the fill below, which advances counts as write positions.
    cellStart_ = counts;
    entries_.resize(counts.back());
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (!inGrid[i]) continue;
        const CellRange& r = ranges[i];
        for (int z = r.lo.z; z <= r.hi.z; ++z)
            for (int y = r.lo.y; y <= r.hi.y; ++y)
                for (int x = r.lo.x; x <= r.hi.x; ++x)
                    entries_[counts[CellIndex(x, y, z)]++] = i;
    }
}

BroadPhaseGrid::CellRange BroadPhaseGrid::RangeOf(const Bounds& b) const {
    // Clamped as floats first: an unbounded query must not overflow the integer conversion.
    glm::vec3 top = glm::vec3(dims_ - 1);
    glm::vec3 lo = glm::clamp(glm::floor((b.min - origin_) / cellSize_), glm::vec3(0.0f), top);
    glm::vec3 hi = glm::clamp(glm::floor((b.max - origin_) / cellSize_), glm::vec3(0.0f), top);
    return {glm::ivec3(lo), glm::ivec3(hi)};
}

void BroadPhaseGrid::Visit(uint32_t item, const Bounds& query, std::vector<uint32_t>& out) {
    if (seen_[item] == query_) return;
    seen_[item] = query_;
    if (items_[item].Intersects(query)) out.push_back(item);
}

void BroadPhaseGrid::Query(const Bounds& query, std::vector<uint32_t>& out) {
    // After the counter wraps, old stamps could match a new query, so they are cleared to 0 and
    // counting restarts at 1.
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    for (uint32_t i : oversized_)
        Visit(i, query, out);
    if (dims_.x == 0) return;
    // RangeOf clamps to the border cells, so a query wholly outside must leave here.
    glm::vec3 gridMax = origin_ + glm::vec3(dims_) * cellSize_;
    for (int a = 0; a < 3; ++a)
        if (query.max[a] < origin_[a] || query.min[a] > gridMax[a]) return;
    CellRange r = RangeOf(query);
    for (int z = r.lo.z; z <= r.hi.z; ++z)
        for (int y = r.lo.y; y <= r.hi.y; ++y)
            for (int x = r.lo.x; x <= r.hi.x; ++x) {
                int c = CellIndex(x, y, z);
                for (uint32_t e = cellStart_[c]; e < cellStart_[c + 1]; ++e)
                    Visit(entries_[e], query, out);
            }
}

} // namespace Engine
