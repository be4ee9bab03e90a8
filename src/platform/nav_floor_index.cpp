#include "platform/nav_floor_index.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace mf {

namespace {

// Cells a little larger than an average polygon keep each cell's list short; the cap keeps a
// surface of many slivers from costing more than its polygons do.
constexpr std::size_t kMostCellsAcross = 256;
constexpr float kShortestEdge = 1e-5f;
// How much further inside than kClearOfEdges a deep cell's corners must test: far more than the
// rounding of an edge's depth anywhere within the deep cells' reach.
constexpr float kDeepRoom = 2e-3f;

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void NavFloorIndex::Clear() {
    polygons_.clear();
    edges_.clear();
    corners_.clear();
    cellStarts_.clear();
    cellPolygons_.clear();
    segments_.clear();
    leaves_.clear();
    cellsX_ = cellsZ_ = 0;
    deepCells_.Clear();
    treeRead_ = false;
}

// One tile is what the surface is built as; a surface of several is left to the searches.
void NavFloorIndex::Build(const dtNavMesh& mesh, const dtQueryFilter& filter) {
    Clear();
    if (mesh.getMaxTiles() != 1) return;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header || !tile->detailMeshes) return;
    refBase_ = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) AddPolygon(mesh, *tile, filter, i);
    BuildCells(tile->header->bmin, tile->header->bmax);
    MarkOverlaps();
    NameDeepCells(tile->header->bmin, tile->header->bmax);
    treeRead_ = ReadTree(mesh, *tile);
    if (!treeRead_) leaves_.clear();
}

void NavFloorIndex::AddPolygon(const dtNavMesh& mesh, const dtMeshTile& tile, const dtQueryFilter& filter, int index) {
    const dtPoly& poly = tile.polys[index];
    const dtPolyDetail& detail = tile.detailMeshes[index];
    Polygon polygon;
    polygon.floor.polygon = mesh.getPolyRefBase(&tile) | static_cast<dtPolyRef>(index);
    polygon.floor.climb = tile.header->walkableClimb;
    // The filter's own test, which the library keeps to itself.
    polygon.passes = (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
    polygon.firstCorner = static_cast<std::uint32_t>(corners_.size() / 2);
    polygon.cornerCount = poly.vertCount;
    const float height = tile.verts[poly.verts[0] * 3 + 1];
    bool flat = poly.getType() == DT_POLYTYPE_GROUND && height != 0 && poly.vertCount >= 3;
    polygon.minX = polygon.minZ = INFINITY;
    polygon.maxX = polygon.maxZ = -INFINITY;
    for (int k = 0; k < poly.vertCount; ++k) {
        const float* v = &tile.verts[poly.verts[k] * 3];
        flat = flat && SameBits(v[1], height);
        corners_.insert(corners_.end(), {v[0], v[2]});
        polygon.minX = std::min(polygon.minX, v[0]), polygon.maxX = std::max(polygon.maxX, v[0]);
        polygon.minZ = std::min(polygon.minZ, v[2]), polygon.maxZ = std::max(polygon.maxZ, v[2]);
    }
    for (unsigned k = 0; k < detail.vertCount; ++k)
        flat = flat && SameBits(tile.detailVerts[(detail.vertBase + k) * 3 + 1], height);
    polygon.flat = flat;
    polygon.floor.height = height;
    AddEdges(polygon);
    AddOutline(tile, index, polygon);
    polygons_.push_back(polygon);
}

// Detour's polygons are convex; each edge's inward side is the side its polygon's centre lies on.
void NavFloorIndex::AddEdges(Polygon& polygon) {
    const float* c = &corners_[polygon.firstCorner * 2];
    const std::uint32_t n = polygon.cornerCount;
    float cx = 0, cz = 0;
    for (std::uint32_t k = 0; k < n; ++k) cx += c[k * 2], cz += c[k * 2 + 1];
    cx /= static_cast<float>(n), cz /= static_cast<float>(n);
    polygon.firstEdge = static_cast<std::uint32_t>(edges_.size());
    for (std::uint32_t k = 0; k < n; ++k) {
        const float ax = c[k * 2], az = c[k * 2 + 1];
        const float dx = c[(k + 1) % n * 2] - ax, dz = c[(k + 1) % n * 2 + 1] - az;
        const float length = std::hypot(dx, dz);
        if (!(length > kShortestEdge)) continue;
        Edge edge{-dz / length, dx / length, 0};
        if (edge.nx * (cx - ax) + edge.nz * (cz - az) < 0) edge.nx = -edge.nx, edge.nz = -edge.nz;
        edge.offset = edge.nx * ax + edge.nz * az;
        edges_.push_back(edge);
    }
    polygon.edgeCount = static_cast<std::uint32_t>(edges_.size()) - polygon.firstEdge;
}

// A point outside the outline's bounds is outside the outline, so some edge has it on its outer
// side, where no rounding brings it kClearOfEdges in.
bool NavFloorIndex::ClearlyInside(const Polygon& polygon, float x, float z) const {
    if (!(x >= polygon.minX && x <= polygon.maxX && z >= polygon.minZ && z <= polygon.maxZ)) return false;
    return ClearlyInsideByEdges(polygon, x, z);
}

// Only flat polygons are named: the questions a deep cell saves are asked of floors.
void NavFloorIndex::NameDeepCells(const float* boundsMin, const float* boundsMax) {
    deepCells_.Lay(boundsMin[0], boundsMin[2], boundsMax[0], boundsMax[2]);
    if (polygons_.size() >= NavDeepCells::kNone) return deepCells_.Clear();
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        const Polygon& polygon = polygons_[i];
        if (!polygon.flat || polygon.edgeCount != polygon.cornerCount) continue;
        deepCells_.Name(static_cast<std::uint16_t>(i), polygon.minX, polygon.maxX, polygon.minZ, polygon.maxZ,
                        [&](float minX, float maxX, float minZ, float maxZ) {
                            return DeepAcross(polygon, minX, maxX, minZ, maxZ);
                        });
    }
}

// The depth inside an edge changes along a straight line, so a box whose four corners lie deep
// enough inside every edge lies deep enough inside everywhere.
bool NavFloorIndex::DeepAcross(const Polygon& polygon, float minX, float maxX, float minZ, float maxZ) const {
    for (std::uint32_t k = polygon.firstEdge; k < polygon.firstEdge + polygon.edgeCount; ++k) {
        const Edge& e = edges_[k];
        for (const float x : {minX, maxX})
            for (const float z : {minZ, maxZ})
                if (!(e.nx * x + e.nz * z - e.offset >= kClearOfEdges + kDeepRoom)) return false;
    }
    return true;
}

// Without an edge left out, the edges' inner sides hold exactly the polygon.
bool NavFloorIndex::ClearlyInsideByEdges(const Polygon& polygon, float x, float z) const {
    if (polygon.edgeCount != polygon.cornerCount) return false;
    for (std::uint32_t k = polygon.firstEdge; k < polygon.firstEdge + polygon.edgeCount; ++k) {
        const Edge& e = edges_[k];
        if (!(e.nx * x + e.nz * z - e.offset >= kClearOfEdges)) return false;
    }
    return true;
}

void NavFloorIndex::BuildCells(const float* boundsMin, const float* boundsMax) {
    originX_ = boundsMin[0], originZ_ = boundsMin[2];
    const float width = std::max(boundsMax[0] - boundsMin[0], 0.0f);
    const float depth = std::max(boundsMax[2] - boundsMin[2], 0.0f);
    const float perPolygon = std::sqrt(width * depth / static_cast<float>(std::max<std::size_t>(polygons_.size(), 1)));
    cellSize_ = std::max({perPolygon, width / kMostCellsAcross, depth / kMostCellsAcross, 1e-3f});
    if (!std::isfinite(cellSize_)) return Clear();
    cellsX_ = std::min(static_cast<std::size_t>(width / cellSize_) + 1, kMostCellsAcross + 1);
    cellsZ_ = std::min(static_cast<std::size_t>(depth / cellSize_) + 1, kMostCellsAcross + 1);
    cellStarts_.assign(cellsX_ * cellsZ_ + 1, 0);
    for (const Polygon& polygon : polygons_) {
        const CellRange r = CellsOf(polygon);
        for (std::size_t z = r.z0; z <= r.z1; ++z)
            for (std::size_t x = r.x0; x <= r.x1; ++x) ++cellStarts_[z * cellsX_ + x + 1];
    }
    for (std::size_t i = 1; i < cellStarts_.size(); ++i) cellStarts_[i] += cellStarts_[i - 1];
    cellPolygons_.resize(cellStarts_.back());
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (std::size_t p = 0; p < polygons_.size(); ++p) {
        const CellRange r = CellsOf(polygons_[p]);
        for (std::size_t z = r.z0; z <= r.z1; ++z)
            for (std::size_t x = r.x0; x <= r.x1; ++x)
                cellPolygons_[next[z * cellsX_ + x]++] = static_cast<std::uint32_t>(p);
    }
}

// The same arithmetic for a point and for a polygon's bounds, so a point inside a polygon finds
// that polygon in its own cell.
bool NavFloorIndex::CellOf(float x, float z, std::size_t& cell) const {
    const float fx = (x - originX_) / cellSize_, fz = (z - originZ_) / cellSize_;
    if (!(fx >= 0 && fx < static_cast<float>(cellsX_) && fz >= 0 && fz < static_cast<float>(cellsZ_))) return false;
    cell = std::min(static_cast<std::size_t>(fz), cellsZ_ - 1) * cellsX_ +
           std::min(static_cast<std::size_t>(fx), cellsX_ - 1);
    return true;
}

NavFloorIndex::CellRange NavFloorIndex::CellsOf(const Polygon& polygon) const {
    const auto clamped = [](float f, std::size_t cells) {
        if (!(f > 0)) return std::size_t{0};
        return f < static_cast<float>(cells) ? std::min(static_cast<std::size_t>(f), cells - 1) : cells - 1;
    };
    return {clamped((polygon.minX - originX_) / cellSize_, cellsX_),
            clamped((polygon.maxX - originX_) / cellSize_, cellsX_),
            clamped((polygon.minZ - originZ_) / cellSize_, cellsZ_),
            clamped((polygon.maxZ - originZ_) / cellSize_, cellsZ_)};
}

// Polygons that overlap share a cell; each pair is weighed in every cell it shares, which costs a
// little more than once and changes nothing.
void NavFloorIndex::MarkOverlaps() {
    for (std::size_t cell = 0; cell + 1 < cellStarts_.size(); ++cell)
        for (std::uint32_t i = cellStarts_[cell]; i < cellStarts_[cell + 1]; ++i)
            for (std::uint32_t j = i + 1; j < cellStarts_[cell + 1]; ++j) {
                Polygon& a = polygons_[cellPolygons_[i]];
                Polygon& b = polygons_[cellPolygons_[j]];
                if (!Overlap(a, b)) continue;
                a.alone = false;
                b.alone = false;
            }
}

// Convex outlines overlap unless the edges of one of them give a line between the two. Edges too
// short to give a direction are left out, which can only make two polygons seem to overlap.
bool NavFloorIndex::Overlap(const Polygon& a, const Polygon& b) const {
    if (a.maxX < b.minX - kOverlapTolerance || b.maxX < a.minX - kOverlapTolerance ||
        a.maxZ < b.minZ - kOverlapTolerance || b.maxZ < a.minZ - kOverlapTolerance)
        return false;
    return !SeparatedAlongEdgesOf(a, a, b) && !SeparatedAlongEdgesOf(b, a, b);
}

bool NavFloorIndex::SeparatedAlongEdgesOf(const Polygon& axes, const Polygon& a, const Polygon& b) const {
    const auto span = [this](const Polygon& p, const Edge& e, float& low, float& high) {
        low = INFINITY, high = -INFINITY;
        for (std::uint32_t k = p.firstCorner; k < p.firstCorner + p.cornerCount; ++k) {
            const float along = e.nx * corners_[k * 2] + e.nz * corners_[k * 2 + 1];
            low = std::min(low, along), high = std::max(high, along);
        }
    };
    for (std::uint32_t k = axes.firstEdge; k < axes.firstEdge + axes.edgeCount; ++k) {
        float lowA, highA, lowB, highB;
        span(a, edges_[k], lowA, highA);
        span(b, edges_[k], lowB, highB);
        if (highA <= lowB + kOverlapTolerance || highB <= lowA + kOverlapTolerance) return true;
    }
    return false;
}

const NavFloorIndex::Floor* NavFloorIndex::FloorUnder(float x, float z) const {
    // A point clearly inside a polygon that stands alone is clearly inside no other, so a deep cell
    // of such a polygon is all it takes; where the polygon has company, the order below decides.
    const std::uint16_t deep = deepCells_.PolygonAt(x, z);
    if (deep != NavDeepCells::kNone && polygons_[deep].alone)
        return polygons_[deep].passes ? &polygons_[deep].floor : nullptr;
    std::size_t cell = 0;
    if (!CellOf(x, z, cell)) return nullptr;
    // A point clearly inside a polygon that stands alone is clearly inside no other, so the first
    // polygon found to hold it decides.
    for (std::uint32_t i = cellStarts_[cell]; i < cellStarts_[cell + 1]; ++i) {
        const Polygon& polygon = polygons_[cellPolygons_[i]];
        if (!ClearlyInside(polygon, x, z)) continue;
        return polygon.flat && polygon.alone && polygon.passes ? &polygon.floor : nullptr;
    }
    return nullptr;
}

// The query tests the point against the polygon's outline with the crossing test Holds repeats, and
// over a flat polygon every part of its height detail gives the floor's height to the bit.
bool NavFloorIndex::FlatPolygonOver(std::uint64_t polygon, float x, float z, const Floor*& floor) const {
    const std::uint64_t index = polygon - refBase_;
    if (index >= polygons_.size()) return false;
    const Polygon& p = polygons_[index];
    if (p.floor.polygon != polygon || !p.flat) return false;
    floor = deepCells_.PolygonAt(x, z) == index || Holds(p, x, z) ? &p.floor : nullptr;
    return true;
}

// The deep cells round the point's own that name the polygon too, each of them vouched for with
// room for the rounding of its bounds.
bool NavFloorIndex::PatchAround(std::uint64_t polygon, float x, float z, Patch& patch) const {
    const std::uint64_t index = polygon - refBase_;
    if (index >= polygons_.size() || polygons_[index].floor.polygon != polygon || !polygons_[index].flat) return false;
    NavDeepCells::Box box;
    if (!deepCells_.BoxAround(static_cast<std::uint16_t>(index), x, z, box)) return false;
    const Polygon& p = polygons_[index];
    patch = {box.minX, box.maxX, box.minZ, box.maxZ, &p.floor, p.alone && p.passes};
    return true;
}

}  // namespace mf
