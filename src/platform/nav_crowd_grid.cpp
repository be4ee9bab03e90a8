#include "platform/nav_crowd_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace mf {

namespace {

// Cells are counted in 32 bits each way; a position beyond that is no place for a crowd.
constexpr float kLargestCell = 1e9f;
// Room for the rounding of distances and cell numbers, which the bounds below do not allow for.
constexpr float kRoundingRoom = 1.025f;
// Room for the rounding of positions, as a share of how large they are.
constexpr float kFloatRoom = 1e-5f;

}  // namespace

// Two agents that touch now stood less than reach + 2 * slack apart along each axis when the grid
// was built, which is one cell: they are in the same cell or in neighbouring ones. A smaller slack
// pairs fewer small animals where a few large ones set the reach, but a crowd on the move then
// builds the grid again so often that a long game costs more.
void NavCrowdGrid::Build(std::span<const Vector3> positions, std::span<const float> radii, float reach) {
    ++buildCount_;
    builtAt_.assign(positions.begin(), positions.end());
    radii_.assign(radii.begin(), radii.end());
    pairs_.clear();
    reach_ = reach;
    slack_ = reach * 0.5f;
    cellSize_ = (reach + 2 * slack_) * kRoundingRoom;
    everyoneNear_ = !(reach > 0) || !std::isfinite(cellSize_);
    if (everyoneNear_) return;
    cells_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (CellOf(positions[i], cells_[i])) continue;
        everyoneNear_ = true;
        return;
    }
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(2 * positions.size(), 16));
    bucketMask_ = buckets - 1;
    bucketStarts_.assign(buckets + 1, 0);
    for (const Cell& cell : cells_) ++bucketStarts_[BucketOf(cell) + 1];
    for (std::size_t b = 0; b < buckets; ++b) bucketStarts_[b + 1] += bucketStarts_[b];
    bucketed_.resize(positions.size());
    // Filled in agent order from each bucket's start, so every bucket's agents come in order.
    std::vector<std::size_t>& next = scratchStarts_;
    next.assign(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (std::size_t i = 0; i < cells_.size(); ++i) bucketed_[next[BucketOf(cells_[i])]++] = i;
    FindPairs();
}

void NavCrowdGrid::FindPairs() {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        NeighboursOf(i, i + 1, near_);
        for (const std::size_t j : near_)
            if (MayTouch(i, j)) pairs_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)});
    }
}

// Two agents that touch now stand less than their two radii apart along each axis, and each has
// moved at most Slack() along each axis since the grid was built: when the grid was built they
// stood no further apart, along either axis, than their radii and twice the slack. The room
// allows for the rounding of positions as large as theirs.
bool NavCrowdGrid::MayTouch(std::size_t first, std::size_t second) const {
    const Vector3 a = builtAt_[first], b = builtAt_[second];
    const float room = kFloatRoom * (std::fabs(a.x) + std::fabs(b.x) + std::fabs(a.z) + std::fabs(b.z));
    const float furthest = (radii_[first] + radii_[second] + 2 * slack_) * kRoundingRoom + room;
    return std::fabs(b.x - a.x) <= furthest && std::fabs(b.z - a.z) <= furthest;
}

// Likewise for a spine between `low` and `high` (its bounds): an agent that comes within its reach
// now stands inside those bounds grown by the reach along each axis, and stood no further out than
// the slack more when the grid was built. The room allows for the rounding of positions as large
// as the spine's and those near it, the spine's nearest point among them.
bool NavCrowdGrid::MayComeNear(std::size_t member, float radius, const SpineBounds& spine) const {
    const Vector3 a = builtAt_[member];
    const float furthest = (radius + radii_[member] + slack_) * kRoundingRoom + spine.room;
    return a.x >= spine.low.x - furthest && a.x <= spine.high.x + furthest && a.z >= spine.low.z - furthest &&
           a.z <= spine.high.z + furthest;
}

std::size_t NavCrowdGrid::PairsAfter(Pair pair) const {
    return static_cast<std::size_t>(std::upper_bound(pairs_.begin(), pairs_.end(), pair) - pairs_.begin());
}

bool NavCrowdGrid::CellOf(Vector3 p, Cell& cell) const {
    const float cx = std::floor(p.x / cellSize_), cz = std::floor(p.z / cellSize_);
    if (!(std::fabs(cx) < kLargestCell) || !(std::fabs(cz) < kLargestCell)) return false;
    cell = {static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cz)};
    return true;
}

std::size_t NavCrowdGrid::BucketOf(Cell cell) const {
    const std::uint64_t hash = static_cast<std::uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull ^
                               static_cast<std::uint64_t>(cell.z) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(hash ^ (hash >> 31)) & bucketMask_;
}

void NavCrowdGrid::Everyone(std::size_t first, std::vector<std::size_t>& near) const {
    near.clear();
    for (std::size_t i = first; i < builtAt_.size(); ++i) near.push_back(i);
}

void NavCrowdGrid::NeighboursOf(std::size_t member, std::size_t first, std::vector<std::size_t>& near) const {
    if (everyoneNear_) return Everyone(first, near);
    const Cell c = cells_[member];
    Collect({c.x - 1, c.x + 1, c.z - 1, c.z + 1}, first, near);
}

// The cells within the largest agent's reach of the spine, and of their agents those whose own
// reach comes near it.
void NavCrowdGrid::AlongSpine(Vector3 from, Vector3 to, float radius, std::vector<std::size_t>& near) const {
    SpineBounds spine{
        {std::min(from.x, to.x), 0, std::min(from.z, to.z)}, {std::max(from.x, to.x), 0, std::max(from.z, to.z)}, 0};
    const float reach = (radius + reach_ * 0.5f + slack_) * kRoundingRoom;
    spine.room = 4 * kFloatRoom *
                 (std::fabs(spine.low.x) + std::fabs(spine.high.x) + std::fabs(spine.low.z) + std::fabs(spine.high.z) +
                  reach + 1);
    const float margin = reach + spine.room;
    Cell low, high;
    if (everyoneNear_ || !(margin >= 0) || !CellOf({spine.low.x - margin, 0, spine.low.z - margin}, low) ||
        !CellOf({spine.high.x + margin, 0, spine.high.z + margin}, high))
        return Everyone(0, near);
    Collect({low.x, high.x, low.z, high.z}, 0, near);
    std::erase_if(near, [&](std::size_t i) { return !MayComeNear(i, radius, spine); });
}

// Cell by cell, each cell's agents already in order; the few gathered are put in order at the end.
void NavCrowdGrid::Collect(CellRange range, std::size_t first, std::vector<std::size_t>& near) const {
    near.clear();
    const std::int64_t cells = (range.x1 - range.x0 + 1) * (range.z1 - range.z0 + 1);
    if (cells > static_cast<std::int64_t>(cells_.size())) {
        // A box wider than the crowd: one sweep over the crowd is quicker than every cell.
        for (std::size_t i = first; i < cells_.size(); ++i)
            if (cells_[i].x >= range.x0 && cells_[i].x <= range.x1 && cells_[i].z >= range.z0 &&
                cells_[i].z <= range.z1)
                near.push_back(i);
        return;
    }
    for (std::int64_t x = range.x0; x <= range.x1; ++x) {
        for (std::int64_t z = range.z0; z <= range.z1; ++z) {
            const Cell cell{x, z};
            const std::size_t bucket = BucketOf(cell);
            for (std::size_t k = bucketStarts_[bucket]; k < bucketStarts_[bucket + 1]; ++k) {
                const std::size_t i = bucketed_[k];
                if (i >= first && cells_[i] == cell) near.push_back(i);
            }
        }
    }
    std::sort(near.begin(), near.end());
}

}  // namespace mf
