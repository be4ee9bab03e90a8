// The nearest-point search of the surface, answered from the floor index: the same polygons in the
// same order, scored with the same arithmetic, so the answer is the search's own to the bit. What
// the search costs beyond that is finding its polygons by walking the bounding tree, and working out
// the nearest point of a polygon that a point lies well outside of through the library's general
// routine; a grid of plan cells and each outline's edges, kept in the order the library walks them,
// do both for less.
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

// The search visits the tiles whose grid places lie between those of the box's corners.
bool NavFloorIndex::TileMeets(const SearchBox& box) const {
    int lowX = 0, lowY = 0, highX = 0, highY = 0;
    mesh_->calcTileLoc(box.min, &lowX, &lowY);
    mesh_->calcTileLoc(box.max, &highX, &highY);
    return lowX <= tileX_ && tileX_ <= highX && lowY <= tileY_ && tileY_ <= highY;
}

bool NavFloorIndex::Meets(const SearchBox& box, const std::uint16_t* boxMin, const std::uint16_t* boxMax) {
    for (int i = 0; i < 3; ++i)
        if (box.low[i] > boxMax[i] || box.high[i] < boxMin[i]) return false;
    return true;
}

NavFloorIndex::Verdict NavFloorIndex::Nearest(const dtNavMeshQuery& query, const float* centre, const float* half,
                                              std::uint64_t& polygon, float* point) const {
    SearchBox box;
    if (!mesh_ || !Askable(centre, half) || !Round(centre, half, box)) return Verdict::Unsure;
    if (!TileMeets(box)) return Verdict::Nothing;
    // A tree box is at most a cell larger than its polygon's outline on every side, and the rounded
    // query box at most two cells larger than the clamped one: every polygon the search weighs is
    // listed in a cell within this margin.
    const float margin = 4 / quantFactor_;
    const CellRange cells = CellsSpanning(box.clampedMin[0] - margin, box.clampedMax[0] + margin,
                                          box.clampedMin[2] - margin, box.clampedMax[2] + margin);
    Leader leader;
    for (std::size_t z = cells.z0; z <= cells.z1; ++z) {
        for (std::size_t x = cells.x0; x <= cells.x1; ++x) {
            const std::size_t cell = z * cellsX_ + x;
            for (std::uint32_t i = cellStarts_[cell]; i < cellStarts_[cell + 1]; ++i) {
                const Polygon& candidate = polygons_[cellPolygons_[i]];
                // Weighed once, in the first cell that both it and the box cover.
                if (x != std::max(cells.x0, candidate.cellX0) || z != std::max(cells.z0, candidate.cellZ0)) continue;
                if (candidate.leaf >= 0 && candidate.passes && Meets(box, candidate.boxMin, candidate.boxMax))
                    Weigh(query, candidate, candidate.leaf, centre, leader);
            }
        }
    }
    for (const StrayLeaf& stray : strayLeaves_) {
        const Polygon& candidate = polygons_[stray.polygon];
        if (candidate.passes && Meets(box, stray.boxMin, stray.boxMax))
            Weigh(query, candidate, stray.node, centre, leader);
    }
    const Polygon* best = leader.polygon;
    if (!best) return Verdict::Nothing;
    polygon = best->floor.polygon;
    std::copy(leader.point, leader.point + 3, point);
    return Verdict::Found;
}

// The search keeps the first polygon it meets of the lowest score, and none scoring FLT_MAX.
void NavFloorIndex::Weigh(const dtNavMeshQuery& query, const Polygon& candidate, int node, const float* centre,
                          Leader& leader) const {
    float closest[3];
    const float score = Score(query, candidate, centre, closest);
    const bool wins =
        leader.polygon ? score < leader.score || (score == leader.score && node < leader.node) : score < FLT_MAX;
    if (!wins) return;
    leader.polygon = &candidate;
    leader.node = node;
    leader.score = score;
    std::copy(closest, closest + 3, leader.point);
}

// A point over the polygon within a climb of it scores nothing, further over it by how far it is
// beyond the climb; a point beside it by its distance from the nearest point of its outline.
float NavFloorIndex::Score(const dtNavMeshQuery& query, const Polygon& polygon, const float* centre,
                           float* closest) const {
    bool over = false;
    if (!ClearlyOutside(polygon, centre[0], centre[2]) || !ClosestOnOutline(polygon, centre, closest))
        query.closestPointOnPoly(static_cast<dtPolyRef>(polygon.floor.polygon), centre, closest, &over);
    const float dx = centre[0] - closest[0], dy = centre[1] - closest[1], dz = centre[2] - closest[2];
    if (!over) return dx * dx + dy * dy + dz * dz;
    const float beyond = std::fabs(dy) - polygon.floor.climb;
    return beyond > 0 ? beyond * beyond : 0;
}

bool NavFloorIndex::ClearlyOutside(const Polygon& polygon, float x, float z) const {
    if (polygon.edgeCount != polygon.cornerCount) return false;
    for (std::uint32_t k = polygon.firstEdge; k < polygon.firstEdge + polygon.edgeCount; ++k) {
        const Edge& e = edges_[k];
        if (e.nx * x + e.nz * z - e.offset <= -kClearOfEdges) return true;
    }
    return false;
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

// Each polygon's leaf of the bounding tree: its box, and its place, which is the order the search
// meets the polygons in; and the stray leaves after the tree. Without a tree, or with one the index
// cannot read, Nearest stays unsure.
bool NavFloorIndex::ReadTree(const dtMeshTile& tile) {
    const dtMeshHeader& header = *tile.header;
    if (!tile.bvTree || header.bvNodeCount <= 0 || !(header.bvQuantFactor > 0) || cellsX_ == 0 ||
        polygons_.size() != static_cast<std::size_t>(header.polyCount))
        return false;
    // The root's escape is the size of the tree; a root that is a leaf is a tree of one.
    const int treeSize = tile.bvTree[0].i >= 0 ? 1 : -tile.bvTree[0].i;
    if (treeSize > header.bvNodeCount) return false;
    for (int n = 0; n < header.bvNodeCount; ++n) {
        const dtBVNode& node = tile.bvTree[n];
        if (node.i < 0) {
            if (n < treeSize) continue;
            return false;  // a stray node the walk would jump from: not read here
        }
        if (node.i >= header.polyCount) return false;
        if (n >= treeSize) {
            AddStrayLeaf(node, n);
            continue;
        }
        Polygon& polygon = polygons_[static_cast<std::size_t>(node.i)];
        if (polygon.leaf >= 0) return false;
        polygon.leaf = n;
        std::copy(node.bmin, node.bmin + 3, polygon.boxMin);
        std::copy(node.bmax, node.bmax + 3, polygon.boxMax);
    }
    std::copy(header.bmin, header.bmin + 3, tileMin_);
    std::copy(header.bmax, header.bmax + 3, tileMax_);
    quantFactor_ = header.bvQuantFactor;
    tileX_ = header.x, tileY_ = header.y;
    return true;
}

// A stray leaf like one kept already changes nothing: the earlier one wins every tie.
void NavFloorIndex::AddStrayLeaf(const dtBVNode& node, int n) {
    StrayLeaf stray;
    stray.polygon = static_cast<std::uint32_t>(node.i);
    stray.node = n;
    std::copy(node.bmin, node.bmin + 3, stray.boxMin);
    std::copy(node.bmax, node.bmax + 3, stray.boxMax);
    const auto same = [&stray](const StrayLeaf& kept) {
        return kept.polygon == stray.polygon && std::equal(kept.boxMin, kept.boxMin + 3, stray.boxMin) &&
               std::equal(kept.boxMax, kept.boxMax + 3, stray.boxMax);
    };
    if (std::none_of(strayLeaves_.begin(), strayLeaves_.end(), same)) strayLeaves_.push_back(stray);
}

}  // namespace mf
