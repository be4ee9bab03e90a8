#include "platform/nav_floor_index_deep_cells.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {

// A tenth of a unit leaves a band about as wide round each polygon's edges to the edge test; the
// cap keeps a wide surface's cells to a few tens of kilobytes.
constexpr float kFinestCell = 0.1f;
constexpr std::size_t kMostCellsAcross = 128;

}  // namespace

void NavDeepCells::Clear() {
    cells_.clear();
    cellsX_ = cellsZ_ = 0;
}

void NavDeepCells::Lay(float minX, float minZ, float maxX, float maxZ) {
    Clear();
    const float farthest = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minZ), std::fabs(maxZ)});
    if (!(farthest <= kFarthest) || !(maxX >= minX) || !(maxZ >= minZ)) return;
    const float width = maxX - minX, depth = maxZ - minZ;
    size_ = std::max({kFinestCell, width / kMostCellsAcross, depth / kMostCellsAcross});
    perCell_ = 1 / size_;
    originX_ = minX, originZ_ = minZ;
    cellsX_ = std::min(static_cast<std::size_t>(width * perCell_) + 1, kMostCellsAcross + 1);
    cellsZ_ = std::min(static_cast<std::size_t>(depth * perCell_) + 1, kMostCellsAcross + 1);
    cells_.assign(cellsX_ * cellsZ_, kNone);
}

bool NavDeepCells::CellsAcross(float low, float high, float origin, std::size_t cells, std::size_t& first,
                               std::size_t& last) const {
    if (cells == 0 || !(high >= low)) return false;
    const float from = std::max((low - origin) * perCell_, 0.0f), to = (high - origin) * perCell_;
    if (!(to >= 0) || !(from < static_cast<float>(cells))) return false;
    first = static_cast<std::size_t>(from);
    last = std::min(static_cast<std::size_t>(std::min(to, static_cast<float>(cells - 1))), cells - 1);
    return first <= last;
}

}  // namespace mf
