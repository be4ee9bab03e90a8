#include "platform/nav_floor_index_deep_cells.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {

// A tenth of a unit leaves a band about as wide round each polygon's edges to the edge test; the
// cap keeps a wide surface's cells to a few tens of kilobytes.
constexpr float kFinestCell = 0.1f;
constexpr std::size_t kMostCellsAcross = 128;
// How many cells a box reaches out from the point's own, each way.
constexpr std::size_t kMostReach = 12;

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

// The cells' bounds are worked out as Name works them out before growing them, so the box lies
// inside the cells as they were tried.
bool NavDeepCells::BoxAround(std::uint16_t polygon, float x, float z, Box& box) const {
    const float fx = (x - originX_) * perCell_, fz = (z - originZ_) * perCell_;
    if (!(fx >= 0 && fx < static_cast<float>(cellsX_) && fz >= 0 && fz < static_cast<float>(cellsZ_))) return false;
    const auto cx = static_cast<std::size_t>(fx), cz = static_cast<std::size_t>(fz);
    if (!Names(cx, cx, cz, polygon)) return false;
    std::size_t x0 = cx, x1 = cx, z0 = cz, z1 = cz;
    while (x0 > 0 && cx - x0 < kMostReach && Names(x0 - 1, x0 - 1, cz, polygon)) --x0;
    while (x1 + 1 < cellsX_ && x1 - cx < kMostReach && Names(x1 + 1, x1 + 1, cz, polygon)) ++x1;
    while (z0 > 0 && cz - z0 < kMostReach && Names(x0, x1, z0 - 1, polygon)) --z0;
    while (z1 + 1 < cellsZ_ && z1 - cz < kMostReach && Names(x0, x1, z1 + 1, polygon)) ++z1;
    box.minX = originX_ + static_cast<float>(x0) * size_;
    box.maxX = originX_ + static_cast<float>(x1) * size_ + size_;
    box.minZ = originZ_ + static_cast<float>(z0) * size_;
    box.maxZ = originZ_ + static_cast<float>(z1) * size_ + size_;
    return true;
}

bool NavDeepCells::Names(std::size_t x0, std::size_t x1, std::size_t z, std::uint16_t polygon) const {
    for (std::size_t x = x0; x <= x1; ++x)
        if (cells_[z * cellsX_ + x] != polygon) return false;
    return true;
}

}  // namespace mf
