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
// Room set aside, so that agents walking from cell to cell do not make the heap grow frame after
// frame as one list or another holds more than it ever has: the neighbours of one agent, the
// agents of one bucket, and all those gathered from a few cells.
constexpr std::size_t kNeighbourRoom = 16, kBucketRoom = 8, kGatheredRoom = 256;

template <class List>
void GrowTo(std::vector<List>& lists, std::size_t count, std::size_t room) {
    if (lists.size() >= count) return;
    const std::size_t first = lists.size();
    lists.resize(count);
    for (std::size_t i = first; i < count; ++i) lists[i].reserve(room);
}

// An agent may stray as far as its own radius before it is filed again: a small animal is then
// paired only with those near it, where one slack for all, set by the largest animal, paired every
// small one with a dozen others. Never less than an eighth of the reach, so that a tiny walker is
// not filed again every other step.
float SlackFor(float radius, float reach) { return std::max(radius, reach * 0.125f); }

void InsertInOrder(std::vector<std::uint32_t>& list, std::uint32_t member) {
    list.insert(std::upper_bound(list.begin(), list.end(), member), member);
}

void EraseFromOrder(std::vector<std::uint32_t>& list, std::uint32_t member) {
    const auto at = std::lower_bound(list.begin(), list.end(), member);
    if (at != list.end() && *at == member) list.erase(at);
}

}  // namespace

// Two agents that touch now stood less than their reach and their two slacks apart along each axis
// when they were filed, which is at most one cell: they are in the same cell or in neighbouring
// ones.
void NavCrowdGrid::Build(std::span<const Vector3> positions, std::span<const float> radii, float reach) {
    ++buildCount_;
    filedAt_.assign(positions.begin(), positions.end());
    radii_.assign(radii.begin(), radii.end());
    reach_ = reach;
    slacks_.resize(radii.size());
    float largestSlack = 0;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        slacks_[i] = SlackFor(radii[i], reach);
        largestSlack = std::max(largestSlack, slacks_[i]);
    }
    cellSize_ = (reach + 2 * largestSlack) * kRoundingRoom;
    largestSlack_ = largestSlack;
    everyoneNear_ = !(reach > 0) || !std::isfinite(cellSize_);
    if (everyoneNear_) return;
    cells_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (!CellOf(positions[i], cells_[i])) return KnowNothing();
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(2 * positions.size(), 16));
    bucketMask_ = buckets - 1;
    GrowTo(buckets_, buckets, kBucketRoom);
    for (std::size_t b = 0; b < buckets; ++b) buckets_[b].clear();
    for (std::size_t i = 0; i < cells_.size(); ++i)
        buckets_[BucketOf(cells_[i])].push_back(static_cast<std::uint32_t>(i));
    GrowTo(earlier_, positions.size(), kNeighbourRoom);
    GrowTo(later_, positions.size(), kNeighbourRoom);
    if (found_.capacity() < kGatheredRoom) found_.reserve(kGatheredRoom);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        earlier_[i].clear();
        later_[i].clear();
    }
    // Each agent takes its later neighbours, and they it: every list fills in increasing order.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell c = cells_[i];
        Collect({c.x - 1, c.x + 1, c.z - 1, c.z + 1}, i + 1, found_);
        for (const std::size_t j : found_) {
            if (!MayTouch(i, j)) continue;
            later_[i].push_back(static_cast<std::uint32_t>(j));
            earlier_[j].push_back(static_cast<std::uint32_t>(i));
        }
    }
}

// Read through plain pointers: the loop calls nothing that could move what they point at.
std::size_t NavCrowdGrid::FirstAway(std::span<const Vector3> now, std::size_t member) const {
    if (everyoneNear_) return now.size();
    const Vector3* then = filedAt_.data();
    const float* slacks = slacks_.data();
    for (; member < now.size(); ++member) {
        const float slack = slacks[member];
        if (!(std::fabs(now[member].x - then[member].x) <= slack && std::fabs(now[member].z - then[member].z) <= slack))
            break;
    }
    return member;
}

void NavCrowdGrid::KnowNothing() {
    everyoneNear_ = true;
    ++buildCount_;
}

// The others keep the bounds they were filed with: filing one agent anew changes only the pairs it
// is in, which are found again with the same test a build makes.
void NavCrowdGrid::Refile(std::size_t member, Vector3 now) {
    if (everyoneNear_) return;
    Cell cell;
    if (!CellOf(now, cell)) return KnowNothing();
    Unfile(member);
    filedAt_[member] = now;
    cells_[member] = cell;
    buckets_[BucketOf(cell)].push_back(static_cast<std::uint32_t>(member));
    FindNeighbours(member);
}

void NavCrowdGrid::Unfile(std::size_t member) {
    const auto m = static_cast<std::uint32_t>(member);
    for (const std::uint32_t j : earlier_[member]) EraseFromOrder(later_[j], m);
    for (const std::uint32_t j : later_[member]) EraseFromOrder(earlier_[j], m);
    earlier_[member].clear();
    later_[member].clear();
    std::vector<std::uint32_t>& bucket = buckets_[BucketOf(cells_[member])];
    bucket.erase(std::find(bucket.begin(), bucket.end(), m));
}

void NavCrowdGrid::FindNeighbours(std::size_t member) {
    const Cell c = cells_[member];
    Collect({c.x - 1, c.x + 1, c.z - 1, c.z + 1}, 0, found_);
    const auto m = static_cast<std::uint32_t>(member);
    for (const std::size_t j : found_) {
        if (j == member || !MayTouch(std::min(member, j), std::max(member, j))) continue;
        if (j < member) {
            earlier_[member].push_back(static_cast<std::uint32_t>(j));
            InsertInOrder(later_[j], m);
        } else {
            later_[member].push_back(static_cast<std::uint32_t>(j));
            InsertInOrder(earlier_[j], m);
        }
    }
}

// Two agents that touch now stand less than their two radii apart along each axis, and each has
// moved at most its slack along each axis since it was filed: when they were filed they stood no
// further apart, along either axis, than their radii and their two slacks. The room allows for the
// rounding of positions as large as theirs.
bool NavCrowdGrid::MayTouch(std::size_t first, std::size_t second) const {
    const Vector3 a = filedAt_[first], b = filedAt_[second];
    const float room = kFloatRoom * (std::fabs(a.x) + std::fabs(b.x) + std::fabs(a.z) + std::fabs(b.z));
    const float furthest = (radii_[first] + radii_[second] + slacks_[first] + slacks_[second]) * kRoundingRoom + room;
    return std::fabs(b.x - a.x) <= furthest && std::fabs(b.z - a.z) <= furthest;
}

// Likewise for a spine between `low` and `high` (its bounds): an agent that comes within its reach
// now stands inside those bounds grown by the reach along each axis, and stood no further out than
// its slack more when it was filed. The room allows for the rounding of positions as large as the
// spine's and those near it, the spine's nearest point among them. An agent that may come near
// stood within the margin of the spine's bounds, so in one of the cells AlongSpine gathers: this
// test is all that decides.
bool NavCrowdGrid::MayComeNear(std::size_t member, float radius, const SpineBounds& spine) const {
    const Vector3 a = filedAt_[member];
    const float furthest = (radius + radii_[member] + slacks_[member]) * kRoundingRoom + spine.room;
    return a.x >= spine.low.x - furthest && a.x <= spine.high.x + furthest && a.z >= spine.low.z - furthest &&
           a.z <= spine.high.z + furthest;
}

// `reach`: how far from the spine, along either axis, the furthest agent that may come near it
// was filed.
NavCrowdGrid::SpineBounds NavCrowdGrid::BoundsOf(Vector3 from, Vector3 to, float reach) {
    SpineBounds spine{
        {std::min(from.x, to.x), 0, std::min(from.z, to.z)}, {std::max(from.x, to.x), 0, std::max(from.z, to.z)}, 0, 0};
    spine.room = 4 * kFloatRoom *
                 (std::fabs(spine.low.x) + std::fabs(spine.high.x) + std::fabs(spine.low.z) + std::fabs(spine.high.z) +
                  reach + 1);
    spine.margin = reach + spine.room;
    return spine;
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
    for (std::size_t i = first; i < filedAt_.size(); ++i) near.push_back(i);
}

NavCrowdGrid::SpineBounds NavCrowdGrid::BoundsOfSpine(Vector3 from, Vector3 to, float radius) const {
    return BoundsOf(from, to, (radius + reach_ * 0.5f + largestSlack_) * kRoundingRoom);
}

// The cells within the largest agent's reach of the spine, and of their agents those whose own
// reach comes near it.
bool NavCrowdGrid::AlongSpine(Vector3 from, Vector3 to, float radius, std::vector<std::size_t>& near) const {
    const SpineBounds spine = BoundsOfSpine(from, to, radius);
    Cell low, high;
    if (everyoneNear_ || !(spine.margin >= 0) ||
        !CellOf({spine.low.x - spine.margin, 0, spine.low.z - spine.margin}, low) ||
        !CellOf({spine.high.x + spine.margin, 0, spine.high.z + spine.margin}, high)) {
        Everyone(0, near);
        return false;
    }
    Collect({low.x, high.x, low.z, high.z}, 0, near);
    std::erase_if(near, [&](std::size_t i) { return !MayComeNear(i, radius, spine); });
    return true;
}

// Cell by cell; the few gathered are put in order at the end.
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
            for (const std::uint32_t i : buckets_[BucketOf(cell)])
                if (i >= first && cells_[i] == cell) near.push_back(i);
        }
    }
    std::sort(near.begin(), near.end());
}

}  // namespace mf
