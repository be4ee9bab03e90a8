#pragma once
// The flat floors of one build of the walkable surface, found once per build so that the questions
// asked of it every frame can often be answered without a search.
//
// A floor is a polygon whose every corner, and every point of its height detail, lies at one and
// the same height, and over or under which no other polygon lies at any height. Inside a floor,
// clear of its edges, the surface is that floor and nothing else: a nearest-point search from there
// scores the floor, once the search box reaches its height and it lies within an agent's climb, as
// at no distance at all and every other polygon as further away, so it answers with the point
// itself at the floor's height. The index finds the floor under a point by a grid of plan cells.
// Allocates only while it is built.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/nav_floor_index_deep_cells.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtBVNode;
struct dtMeshTile;

namespace mf {

class NavFloorIndex {
public:
    // How far inside a polygon's edges a point must lie for the index to vouch for it: far beyond
    // the rounding of the edges' own arithmetic, and small against any walkable polygon.
    static constexpr float kClearOfEdges = 0.01f;
    // Polygons whose outlines cross by no more than this still count as side by side; it is far
    // less than kClearOfEdges, so a point clear of a floor's edges stays clear of its neighbours.
    static constexpr float kOverlapTolerance = 1e-3f;

    void Build(const dtNavMesh& mesh, const dtQueryFilter& filter);
    void Clear();

    struct Floor {
        std::uint64_t polygon = 0;  // the surface's reference
        float height = 0;
        float climb = 0;  // of the tile it lies in
    };
    // The floor that (x, z) lies inside, clear of its edges, or null: a point near an edge, or over
    // a polygon that is not flat or that shares its column with another, gets null.
    const Floor* FloorUnder(float x, float z) const;
    // What the surface's own height query over `polygon` answers at (x, z), when the polygon is flat:
    // the floor, where the query's crossing test holds the point, whether or not another polygon
    // shares its column; null where the test leaves the point outside. False when the polygon is
    // not flat, and only the surface itself can tell.
    bool FlatPolygonOver(std::uint64_t polygon, float x, float z, const Floor*& floor) const;
    // A box round (x, z) inside which every point lies clearly inside `polygon`, a flat one, so
    // that FlatPolygonOver names it there; and when `alone`, FloorUnder does too.
    struct Patch {
        float minX, maxX, minZ, maxZ;
        const Floor* floor;
        bool alone;
    };
    bool PatchAround(std::uint64_t polygon, float x, float z, Patch& patch) const;

    // The answer of the surface's nearest-point search (`query`, over the mesh the index was built
    // from) for the box centre ± half, worked out without the search: the polygons it would weigh
    // are the ones whose boxes in the surface's own bounding tree meet the box as the search rounds
    // it, those are scored as the search scores them (nearest in space, or over the polygon within a
    // climb as at no distance), and the first of the lowest score in the tree's order wins.
    enum class Verdict { Nothing, Found, Unsure };
    Verdict Nearest(const dtNavMeshQuery& query, const float* centre, const float* half, std::uint64_t& polygon,
                    float* point) const;

private:
    struct Edge {
        float nx, nz, offset;  // inward unit normal: nx * x + nz * z - offset is the depth inside
    };
    struct Segment {
        float p[3], q[3];  // an edge of the outline, as the surface's own arithmetic walks it
    };
    struct Polygon {
        Floor floor;
        std::uint32_t firstSegment = 0, segmentCount = 0;  // the outline's detail edges, in the surface's order
        std::uint32_t firstCorner = 0, cornerCount = 0;
        std::uint32_t firstEdge = 0, edgeCount = 0;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        bool flat = false;    // ground, every corner and detail point at `floor.height`, which is not 0
        bool alone = true;    // no other polygon overlaps it in plan
        bool passes = false;  // the queries' filter lets it through
    };
    // A polygon's leaf of the surface's bounding tree, with the leaf's box.
    struct Leaf {
        std::uint32_t polygon = 0;
        std::uint16_t boxMin[3] = {}, boxMax[3] = {};
    };
    struct CellRange {
        std::size_t x0, x1, z0, z1;
    };

    void AddPolygon(const dtNavMesh& mesh, const dtMeshTile& tile, const dtQueryFilter& filter, int index);
    void AddEdges(Polygon& polygon);
    bool ClearlyInside(const Polygon& polygon, float x, float z) const;
    bool ClearlyInsideByEdges(const Polygon& polygon, float x, float z) const;
    void NameDeepCells(const float* boundsMin, const float* boundsMax);
    bool DeepAcross(const Polygon& polygon, float minX, float maxX, float minZ, float maxZ) const;
    void BuildCells(const float* boundsMin, const float* boundsMax);
    bool CellOf(float x, float z, std::size_t& cell) const;
    CellRange CellsOf(const Polygon& polygon) const;
    void MarkOverlaps();
    bool Overlap(const Polygon& a, const Polygon& b) const;
    bool SeparatedAlongEdgesOf(const Polygon& axes, const Polygon& a, const Polygon& b) const;
    void AddOutline(const dtMeshTile& tile, int index, Polygon& polygon);
    bool ReadTree(const dtNavMesh& mesh, const dtMeshTile& tile);
    struct SearchBox;
    bool Round(const float* centre, const float* half, SearchBox& box) const;
    bool TileMeets(const SearchBox& box) const;
    static bool Meets(const SearchBox& box, const Leaf& leaf);
    bool Holds(const Polygon& polygon, float x, float z) const;
    static bool CannotBeat(const Polygon& polygon, const float* centre, float bestScore);
    float Score(const dtNavMeshQuery& query, const Polygon& polygon, const float* centre, float* closest) const;
    bool ClosestOnOutline(const Polygon& polygon, const float* point, float* closest) const;

    std::vector<Polygon> polygons_;
    std::vector<Edge> edges_;
    std::vector<float> corners_;  // x, z per corner, polygon after polygon
    std::vector<Segment> segments_;
    std::vector<Leaf> leaves_;  // in the order the search meets them, of polygons the filter lets through
    std::uint64_t refBase_ = 0;
    bool treeRead_ = false;  // false: Nearest is always unsure
    float tileMin_[3] = {}, tileMax_[3] = {}, quantFactor_ = 0;
    float tileOrigin_[3] = {}, tileWidth_ = 0, tileDepth_ = 0;  // the mesh's grid of tiles
    int tileX_ = 0, tileY_ = 0;
    float originX_ = 0, originZ_ = 0, cellSize_ = 1;
    std::size_t cellsX_ = 0, cellsZ_ = 0;
    std::vector<std::uint32_t> cellStarts_;  // one more than there are cells
    std::vector<std::uint32_t> cellPolygons_;
    NavDeepCells deepCells_;
};

}  // namespace mf
