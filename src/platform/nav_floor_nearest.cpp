// The nearest-point search of the surface, answered from the floor index: the same polygons in the
// same order, scored with the same arithmetic, so the answer is the search's own to the bit. What
// the search costs beyond that is walking the bounding tree to find its polygons, and working out
// the nearest point of a polygon that a point lies well outside of through the library's general
// routine. A farm's surface has a handful of polygons: their leaves, kept in the tree's order, are
// quicker to run through than the tree, and each outline's edges, in the order the library walks
// them, give the nearest point directly.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/nav_floor_index.h"

namespace mf {

namespace {

// Past this the library's own rounding of coordinates to tile cells and tree boxes is not the plain
// arithmetic repeated here; nothing on a farm comes near it.
constexpr float kLargestCoordinate = 1e6f;
// A surface of more leaves than this is left to the search, whose tree then pays for itself.
constexpr std::size_t kMostLeaves = 32;

bool Askable(const float* centre, const float* half) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(centre[i]) < kLargestCoordinate && half[i] >= 0 && half[i] < kLargestCoordinate)) return false;
    return true;
}

float ClampTo(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// The query box as the search rounds it: its corners, and those corners held to the tile's bounds
// and put on the bounding tree's grid, the low corner rounded down to an even cell, the high one up
// to an odd one.
struct NavFloorIndex::SearchBox {
    float min[3], max[3];
    float clampedMin[3], clampedMax[3];
    std::uint16_t low[3], high[3];
};

bool NavFloorIndex::Round(const float* centre, const float* half, SearchBox& box) const {
    for (int i = 0; i < 3; ++i) {
        box.min[i] = centre[i] - half[i];
        box.max[i] = centre[i] + half[i];
        box.clampedMin[i] = ClampTo(box.min[i], tileMin_[i], tileMax_[i]);
        box.clampedMax[i] = ClampTo(box.max[i], tileMin_[i], tileMax_[i]);
        const float low = quantFactor_ * (box.clampedMin[i] - tileMin_[i]);
        const float high = quantFactor_ * (box.clampedMax[i] - tileMin_[i]) + 1;
        if (!(low >= 0 && high < 65535.0f)) return false;
        box.low[i] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(low) & 0xfffe);
        box.high[i] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(high) | 1);
    }
    return true;
}

// The search visits the tiles whose grid places, floor((corner - origin) / tile size), lie between
// those of the box's corners; floor(a) <= n exactly when a < n + 1.
bool NavFloorIndex::TileMeets(const SearchBox& box) const {
    const float lowX = (box.min[0] - tileOrigin_[0]) / tileWidth_, highX = (box.max[0] - tileOrigin_[0]) / tileWidth_;
    const float lowZ = (box.min[2] - tileOrigin_[2]) / tileDepth_, highZ = (box.max[2] - tileOrigin_[2]) / tileDepth_;
    return lowX < static_cast<float>(tileX_ + 1) && highX >= static_cast<float>(tileX_) &&
           lowZ < static_cast<float>(tileY_ + 1) && highZ >= static_cast<float>(tileY_);
}

bool NavFloorIndex::Meets(const SearchBox& box, const Leaf& leaf) {
    for (int i = 0; i < 3; ++i)
        if (box.low[i] > leaf.boxMax[i] || box.high[i] < leaf.boxMin[i]) return false;
    return true;
}

// The search keeps the first polygon it meets of the lowest score, and none scoring FLT_MAX.
NavFloorIndex::Verdict NavFloorIndex::Nearest(const dtNavMeshQuery& query, const float* centre, const float* half,
                                              std::uint64_t& polygon, float* point) const {
    SearchBox box;
    if (!treeRead_ || !Askable(centre, half) || !Round(centre, half, box)) return Verdict::Unsure;
    if (!TileMeets(box)) return Verdict::Nothing;
    const Polygon* best = nullptr;
    float bestScore = FLT_MAX;
    for (const Leaf& leaf : leaves_) {
        if (!Meets(box, leaf)) continue;
        const Polygon& candidate = polygons_[leaf.polygon];
        if (best && CannotBeat(candidate, centre, bestScore)) continue;
        float closest[3];
        const float score = Score(query, candidate, centre, closest);
        if (!(score < bestScore)) continue;
        best = &candidate;
        bestScore = score;
        std::copy(closest, closest + 3, point);
    }
    if (!best) return Verdict::Nothing;
    polygon = best->floor.polygon;
    return Verdict::Found;
}

// A polygon scores at least the square of how far its outline's bounds lie from the point in plan:
// the nearest point of an outline lies within those bounds, and a point over the polygon lies within
// them too, give or take a rounding, which the slack allows for. One that cannot score lower than
// the best so far cannot win, a tie going to the polygon met first.
bool NavFloorIndex::CannotBeat(const Polygon& polygon, const float* centre, float bestScore) {
    constexpr float kRoundingShare = 0.9999f, kRoundingFloor = 1e-9f;
    const float gapX = std::max({polygon.minX - centre[0], centre[0] - polygon.maxX, 0.0f});
    const float gapZ = std::max({polygon.minZ - centre[2], centre[2] - polygon.maxZ, 0.0f});
    return (gapX * gapX + gapZ * gapZ) * kRoundingShare - kRoundingFloor >= bestScore;
}

// A point over the polygon within a climb of it scores nothing, further over it by how far it is
// beyond the climb; a point beside it by its distance from the nearest point of its outline. Over a
// flat polygon the nearest point is the point itself at the polygon's height.
float NavFloorIndex::Score(const dtNavMeshQuery& query, const Polygon& polygon, const float* centre,
                           float* closest) const {
    bool over = false;
    const bool inside = Holds(polygon, centre[0], centre[2]);
    if (inside && polygon.flat) {
        closest[0] = centre[0], closest[1] = polygon.floor.height, closest[2] = centre[2];
        over = true;
    } else if (inside || !ClosestOnOutline(polygon, centre, closest)) {
        query.closestPointOnPoly(static_cast<dtPolyRef>(polygon.floor.polygon), centre, closest, &over);
    }
    const float dx = centre[0] - closest[0], dy = centre[1] - closest[1], dz = centre[2] - closest[2];
    if (!over) return dx * dx + dy * dy + dz * dz;
    const float beyond = std::fabs(dy) - polygon.floor.climb;
    return beyond > 0 ? beyond * beyond : 0;
}

// Whether the library takes (x, z) to lie over the polygon: its own crossing test, step for step,
// so that a point on an edge falls on the same side as it does there.
bool NavFloorIndex::Holds(const Polygon& polygon, float x, float z) const {
    // Beyond the outline's bounds no edge straddles the point's row, or every straddling edge lies on
    // one side of it, in pairs: the test says outside without running.
    constexpr float kRoundingRoom = 1e-3f;
    if (!(z >= polygon.minZ && z < polygon.maxZ) || x > polygon.maxX + kRoundingRoom ||
        x < polygon.minX - kRoundingRoom)
        return false;
    const float* c = &corners_[polygon.firstCorner * 2];
    const std::uint32_t n = polygon.cornerCount;
    bool inside = false;
    for (std::uint32_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = c[i * 2], zi = c[i * 2 + 1], xj = c[j * 2], zj = c[j * 2 + 1];
        if (((zi > z) != (zj > z)) && (x < (xj - xi) * (z - zi) / (zj - zi) + xi)) inside = !inside;
    }
    return inside;
}

// The nearest point of the outline, edge by edge in the library's order: the first edge nearest in
// plan wins, and the point is taken along it.
bool NavFloorIndex::ClosestOnOutline(const Polygon& polygon, const float* point, float* closest) const {
    float nearest = FLT_MAX, along = 0;
    const Segment* winner = nullptr;
    for (std::uint32_t k = polygon.firstSegment; k < polygon.firstSegment + polygon.segmentCount; ++k) {
        const Segment& s = segments_[k];
        const float pqx = s.q[0] - s.p[0], pqz = s.q[2] - s.p[2];
        const float lengthSquared = pqx * pqx + pqz * pqz;
        float t = pqx * (point[0] - s.p[0]) + pqz * (point[2] - s.p[2]);
        if (lengthSquared > 0) t /= lengthSquared;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float dx = s.p[0] + t * pqx - point[0], dz = s.p[2] + t * pqz - point[2];
        const float distanceSquared = dx * dx + dz * dz;
        if (distanceSquared < nearest) nearest = distanceSquared, along = t, winner = &s;
    }
    if (!winner) return false;
    for (int i = 0; i < 3; ++i) closest[i] = winner->p[i] + (winner->q[i] - winner->p[i]) * along;
    return true;
}

// The outline's edges as the library walks them for a point off the polygon: its height detail's
// triangles in order, and in each the edges from the third corner round that lie on the outline.
void NavFloorIndex::AddOutline(const dtMeshTile& tile, int index, Polygon& polygon) {
    const dtPoly& poly = tile.polys[index];
    const dtPolyDetail& detail = tile.detailMeshes[index];
    polygon.firstSegment = static_cast<std::uint32_t>(segments_.size());
    if (poly.getType() != DT_POLYTYPE_GROUND) return;  // a link between polygons is measured otherwise
    constexpr int kAnyOutlineEdge =
        DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    for (unsigned t = 0; t < detail.triCount; ++t) {
        const unsigned char* triangle = &tile.detailTris[(detail.triBase + t) * 4];
        if ((triangle[3] & kAnyOutlineEdge) == 0) continue;
        const float* corner[3];
        for (int j = 0; j < 3; ++j)
            corner[j] = triangle[j] < poly.vertCount
                            ? &tile.verts[poly.verts[triangle[j]] * 3]
                            : &tile.detailVerts[(detail.vertBase + (triangle[j] - poly.vertCount)) * 3];
        for (int k = 0, j = 2; k < 3; j = k++) {
            if ((dtGetDetailTriEdgeFlags(triangle[3], j) & DT_DETAIL_EDGE_BOUNDARY) == 0) continue;
            Segment segment;
            std::copy(corner[j], corner[j] + 3, segment.p);
            std::copy(corner[k], corner[k] + 3, segment.q);
            segments_.push_back(segment);
        }
    }
    polygon.segmentCount = static_cast<std::uint32_t>(segments_.size()) - polygon.firstSegment;
}

// The leaves of the bounding tree in the order the search meets them: the tree's own, then the
// stray ones after it. The search walks the tree's whole allotment of nodes, and the unused ones
// read as leaves of the first polygon with an empty box at the tile's low corner, so a box reaching
// that corner meets the first polygon whatever its outline. Without a tree, or with one the index
// cannot read, Nearest stays unsure.
bool NavFloorIndex::ReadTree(const dtNavMesh& mesh, const dtMeshTile& tile) {
    const dtMeshHeader& header = *tile.header;
    const dtNavMeshParams& grid = *mesh.getParams();
    if (!tile.bvTree || header.bvNodeCount <= 0 || !(header.bvQuantFactor > 0) || !(grid.tileWidth >= 0.01f) ||
        !(grid.tileHeight >= 0.01f) || polygons_.size() != static_cast<std::size_t>(header.polyCount))
        return false;
    // The root's escape is the size of the tree; a root that is a leaf is a tree of one.
    const int treeSize = tile.bvTree[0].i >= 0 ? 1 : -tile.bvTree[0].i;
    if (treeSize > header.bvNodeCount) return false;
    for (int n = 0; n < header.bvNodeCount; ++n) {
        const dtBVNode& node = tile.bvTree[n];
        if (node.i < 0 && n < treeSize) continue;
        // A stray node the walk would jump from, or a polygon the tile does not have: not read here.
        if (node.i < 0 || node.i >= header.polyCount) return false;
        if (!polygons_[static_cast<std::size_t>(node.i)].passes) continue;
        Leaf leaf;
        leaf.polygon = static_cast<std::uint32_t>(node.i);
        std::copy(node.bmin, node.bmin + 3, leaf.boxMin);
        std::copy(node.bmax, node.bmax + 3, leaf.boxMax);
        leaves_.push_back(leaf);
    }
    if (leaves_.size() > kMostLeaves) return false;
    std::copy(header.bmin, header.bmin + 3, tileMin_);
    std::copy(header.bmax, header.bmax + 3, tileMax_);
    quantFactor_ = header.bvQuantFactor;
    std::copy(grid.orig, grid.orig + 3, tileOrigin_);
    tileWidth_ = grid.tileWidth, tileDepth_ = grid.tileHeight;
    tileX_ = header.x, tileY_ = header.y;
    return true;
}

}  // namespace mf
