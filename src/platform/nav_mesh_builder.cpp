#include "platform/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mf {

void NavTileDataDeleter::operator()(unsigned char* data) const { dtFree(data); }

namespace {

constexpr unsigned short kWalkableFlag = 1;  // queries pass only polygons carrying a flag

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourSetDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct PolyMeshDetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// All ground as one triangle list, wound so that upward faces have upward normals.
struct GroundTriangles {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;     // three per triangle
    float lowestTop = INFINITY;   // of the ground pieces; the farm's tiles all share one height

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

    int AddVertex(Vector3 v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return VertexCount() - 1;
    }
    // a, b, c, d in order around the face; the normal follows (b - a) × (c - a).
    void AddQuad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
};

void AddBox(GroundTriangles& ground, const NavGroundPiece& piece) {
    const Vector3 lo = piece.centre - piece.halfSize;
    const Vector3 hi = piece.centre + piece.halfSize;
    // Corner naming: x (0/1), z (0/1), top or bottom.
    const int t00 = ground.AddVertex({lo.x, hi.y, lo.z}), t01 = ground.AddVertex({lo.x, hi.y, hi.z});
    const int t11 = ground.AddVertex({hi.x, hi.y, hi.z}), t10 = ground.AddVertex({hi.x, hi.y, lo.z});
    ground.AddQuad(t00, t01, t11, t10);
    if (piece.halfSize.y <= 0) return;  // a flat quad has no body

    const int b00 = ground.AddVertex({lo.x, lo.y, lo.z}), b01 = ground.AddVertex({lo.x, lo.y, hi.z});
    const int b11 = ground.AddVertex({hi.x, lo.y, hi.z}), b10 = ground.AddVertex({hi.x, lo.y, lo.z});
    ground.AddQuad(b00, b10, b11, b01);  // facing down
    ground.AddQuad(b00, b01, t01, t00);  // the sides are walls whatever their winding
    ground.AddQuad(b01, b11, t11, t01);
    ground.AddQuad(b11, b10, t10, t11);
    ground.AddQuad(b10, b00, t00, t10);
}

void AddSoup(GroundTriangles& ground, const NavTriangleSoup& soup) {
    const int base = ground.VertexCount();
    for (const Vector3& v : soup.vertices) ground.AddVertex(v);
    const size_t whole = soup.triangleIndices.size() / 3 * 3;
    const int count = static_cast<int>(soup.vertices.size());
    for (size_t i = 0; i < whole; i += 3) {
        const int a = soup.triangleIndices[i], b = soup.triangleIndices[i + 1], c = soup.triangleIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        ground.indices.insert(ground.indices.end(), {base + a, base + b, base + c});
    }
}

GroundTriangles CollectGround(std::span<const NavGroundPiece> pieces, std::span<const NavTriangleSoup> soups) {
    GroundTriangles ground;
    for (const NavGroundPiece& piece : pieces)
        if (piece.halfSize.x > 0 && piece.halfSize.z > 0) {
            AddBox(ground, piece);
            ground.lowestTop = std::min(ground.lowestTop, piece.centre.y + piece.halfSize.y);
        }
    for (const NavTriangleSoup& soup : soups) AddSoup(ground, soup);
    return ground;
}

// A surface is voxelised to the top of the cell it falls in, up to one cell above the real
// ground. Starting the grid so that the ground pieces' top lies a hair under a cell boundary puts
// the walkable surface at the tiles' true height. Returns a floor at or below `lowest`.
float AlignedFloor(float lowest, float top, float cellHeight) {
    const float cellsBelowTop = std::ceil((top - lowest) / cellHeight) + 1;
    return top - cellsBelowTop * cellHeight + cellHeight * 1e-3f;
}

rcConfig MakeConfig(const NavBuildSettings& s, const GroundTriangles& ground) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Small regions are kept: a lone tile far from the rest is still walkable ground.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;

    rcCalcBounds(ground.vertices.data(), ground.VertexCount(), cfg.bmin, cfg.bmax);
    // A margin of empty cells, so ground at the very edge is treated like any other edge.
    const float margin = 2 * s.cellSize;
    cfg.bmin[0] -= margin, cfg.bmin[2] -= margin;
    cfg.bmax[0] += margin, cfg.bmax[2] += margin, cfg.bmax[1] += s.agentHeight;
    cfg.bmin[1] =
        AlignedFloor(cfg.bmin[1], std::isfinite(ground.lowestTop) ? ground.lowestTop : cfg.bmin[1], s.cellHeight);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> Voxelize(rcContext& ctx, const rcConfig& cfg,
                                                                          const GroundTriangles& ground) {
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    std::vector<unsigned char> areas(ground.TriangleCount(), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.vertices.data(), ground.VertexCount(),
                            ground.indices.data(), ground.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.vertices.data(), ground.VertexCount(), ground.indices.data(), areas.data(),
                              ground.TriangleCount(), *solid, cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return nullptr;
    // Keep the agent's body, not just its centre, on the ground.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    return compact;
}

NavTileData PackTile(const rcConfig& cfg, const NavBuildSettings& s, rcPolyMesh& polys,
                     const rcPolyMeshDetail& detail) {
    for (int i = 0; i < polys.npolys; ++i) polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) return {};
    NavTileData tile;
    tile.bytes.reset(bytes);
    tile.size = size;
    tile.polygonCount = polys.npolys;
    return tile;
}

}  // namespace

NavTileData BuildNavTileData(std::span<const NavGroundPiece> pieces, std::span<const NavTriangleSoup> soups,
                             const NavBuildSettings& settings) {
    const GroundTriangles ground = CollectGround(pieces, soups);
    if (ground.TriangleCount() == 0) return {};

    rcContext ctx(false);
    const rcConfig cfg = MakeConfig(settings, ground);
    auto compact = Voxelize(ctx, cfg, ground);
    if (!compact) return {};

    std::unique_ptr<rcContourSet, ContourSetDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) || polys->npolys == 0) return {};
    std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return {};
    return PackTile(cfg, settings, *polys, *detail);
}

}  // namespace mf
