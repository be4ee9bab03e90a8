#include "platform/nav_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/random.h"

namespace mf {
namespace {

// A farm tile on a square grid: column and row, and which island of walkable ground it joins.
struct GridTile {
    int column, row;
    int island = 0;
};

struct Layout {
    std::string name;
    float tileSize;
    float tileThickness;  // 0: flat quads; otherwise solid blocks with the top at height 0
    std::vector<GridTile> unlocked;
    std::vector<GridTile> locked;
};

NavGroundPiece PieceFor(const Layout& layout, const GridTile& tile) {
    const float half = layout.tileSize / 2, thickness = layout.tileThickness;
    return {{tile.column * layout.tileSize, -thickness / 2, tile.row * layout.tileSize}, {half, thickness / 2, half}};
}

std::vector<NavGroundPiece> PiecesFor(const Layout& layout, const std::vector<GridTile>& tiles) {
    std::vector<NavGroundPiece> pieces;
    for (const GridTile& t : tiles) pieces.push_back(PieceFor(layout, t));
    return pieces;
}

Vector3 CentreOf(const Layout& layout, const GridTile& tile) {
    return {tile.column * layout.tileSize, 0, tile.row * layout.tileSize};
}

// Points spread over a tile, kept `inset` inside its edges.
std::vector<Vector3> SamplesInside(const Layout& layout, const GridTile& tile, float inset) {
    std::vector<Vector3> points;
    const Vector3 c = CentreOf(layout, tile);
    const float reach = layout.tileSize / 2 - inset;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) points.push_back({c.x + reach * i / 2, 0, c.z + reach * j / 2});
    return points;
}

bool InsideAnyTile(const Layout& layout, Vector3 p) {
    constexpr float kSlack = 1e-3f;
    for (const GridTile& t : layout.unlocked) {
        const Vector3 c = CentreOf(layout, t);
        const float half = layout.tileSize / 2 + kSlack;
        if (std::fabs(p.x - c.x) <= half && std::fabs(p.z - c.z) <= half) return true;
    }
    return false;
}

const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"SingleSmallTile", 2, 0, {{0, 0}}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
        {"SingleLargeBlock", 4, 0.5f, {{0, 0}}, {{1, 0}, {0, 1}}},
        {"RowOfThree", 3, 0.3f, {{0, 0}, {1, 0}, {2, 0}}, {{3, 0}, {1, 1}}},
        {"LShape", 2, 0, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 1}, {1, 1}, {0, 2}, {1, 2}, {3, 0}}},
        {"LShapeBlocks", 2, 0.4f, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, {{1, 0}, {1, 1}}},
        {"TwoIslands", 2, 0, {{0, 0, 0}, {1, 0, 0}, {3, 0, 1}, {3, 1, 1}}, {{2, 0}, {2, 1}, {1, 1}}},
        {"GappedRow", 3, 0, {{0, 0, 0}, {2, 0, 1}, {4, 0, 2}}, {{1, 0}, {3, 0}}},
        {"CornerToCorner", 2, 0.2f, {{0, 0, 0}, {1, 1, 1}}, {{1, 0}, {0, 1}}},
    };
    return layouts;
}

class NavMeshLayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(PiecesFor(GetParam(), GetParam().unlocked))); }

    float Inset() const { return mesh.Settings().agentRadius + 2 * mesh.Settings().cellSize; }

    NavMesh mesh;
};

TEST_P(NavMeshLayoutTest, EveryUnlockedTileIsWalkableAndNoLockedTileIs) {
    const Layout& layout = GetParam();
    for (const GridTile& tile : layout.unlocked)
        for (Vector3 p : SamplesInside(layout, tile, Inset()))
            EXPECT_TRUE(mesh.IsOnMesh(p))
                << "unlocked tile " << tile.column << "," << tile.row << " at " << p.x << "," << p.z;
    for (const GridTile& tile : layout.locked)
        for (Vector3 p : SamplesInside(layout, tile, Inset()))
            EXPECT_FALSE(mesh.IsOnMesh(p))
                << "locked tile " << tile.column << "," << tile.row << " at " << p.x << "," << p.z;
}

TEST_P(NavMeshLayoutTest, NeighbouringTilesJoinAcrossTheirSharedEdge) {
    const Layout& layout = GetParam();
    for (const GridTile& a : layout.unlocked)
        for (const GridTile& b : layout.unlocked) {
            if (std::abs(a.column - b.column) + std::abs(a.row - b.row) != 1) continue;
            const Vector3 seam = (CentreOf(layout, a) + CentreOf(layout, b)) * 0.5f;
            EXPECT_TRUE(mesh.IsOnMesh(seam))
                << "seam between " << a.column << "," << a.row << " and " << b.column << "," << b.row;
        }
}

TEST_P(NavMeshLayoutTest, PathsConnectExactlyTheTilesOfOneIsland) {
    const Layout& layout = GetParam();
    NavPath path;
    for (const GridTile& a : layout.unlocked)
        for (const GridTile& b : layout.unlocked) {
            const bool reached = mesh.CalculatePath(CentreOf(layout, a), CentreOf(layout, b), path);
            EXPECT_EQ(reached, a.island == b.island) << a.column << "," << a.row << " -> " << b.column << "," << b.row;
            EXPECT_EQ(path.status, a.island == b.island ? NavPathStatus::Complete : NavPathStatus::Partial);
            ASSERT_GT(path.cornerCount, 0);
            if (reached) {
                EXPECT_LT(Vector3::Distance(path.corners[path.cornerCount - 1], CentreOf(layout, b)), 0.2f);
            }
        }
}

TEST_P(NavMeshLayoutTest, PathsStayOnTheTiles) {
    const Layout& layout = GetParam();
    NavPath path;
    for (const GridTile& a : layout.unlocked)
        for (const GridTile& b : layout.unlocked) {
            // Corner to corner of the tiles, so the path must turn round any bend of the layout.
            const float reach = layout.tileSize / 2 - Inset();
            const Vector3 from = CentreOf(layout, a) + Vector3{-reach, 0, reach};
            const Vector3 to = CentreOf(layout, b) + Vector3{reach, 0, -reach};
            mesh.CalculatePath(from, to, path);
            const auto corners = path.Corners();
            for (size_t i = 0; i + 1 < corners.size(); ++i)
                for (float t = 0; t <= 1.0f; t += 0.05f) {
                    const Vector3 p = Vector3::Lerp(corners[i], corners[i + 1], t);
                    ASSERT_TRUE(InsideAnyTile(layout, p)) << "path leaves the tiles at " << p.x << "," << p.z;
                    EXPECT_NEAR(p.y, 0.0f, 0.01f) << "the surface lies on the tiles' top";
                }
        }
}

// The shortcut an agent standing still, or barely pushed, takes instead of searching the surface:
// wherever it says the point stays put, the search agrees to the bit; and it does say so for points
// well inside the tiles, on the polygon found for them.
TEST_P(NavMeshLayoutTest, APointThatStaysPutOnItsPolygonIsItsOwnNearestPoint) {
    const Layout& layout = GetParam();
    const Vector3 extents = NavMesh::kDefaultSearchExtents;
    int columns = 0, rows = 0;
    for (const GridTile& t : layout.unlocked) columns = std::max(columns, t.column), rows = std::max(rows, t.row);
    const float step = layout.tileSize / 7.3f, half = layout.tileSize / 2;
    for (float x = -half - 0.3f; x <= columns * layout.tileSize + half + 0.3f; x += step) {
        for (float z = -half - 0.3f; z <= rows * layout.tileSize + half + 0.3f; z += step) {
            for (const float y : {0.0f, 0.15f, -0.12f, 0.4f}) {
                // The polygon it stood on a moment ago, a push away.
                Vector3 before;
                NavPolygon polygon;
                if (!mesh.FindNearestPoint({x - 0.04f, 0, z + 0.03f}, extents, before, polygon)) continue;
                const Vector3 p{x, y, z};
                if (!mesh.StaysPutOn(polygon, p, extents)) continue;
                Vector3 nearest;
                ASSERT_TRUE(mesh.FindNearestPoint(p, extents, nearest)) << x << ", " << y << ", " << z;
                EXPECT_EQ(nearest.x, p.x) << x << ", " << y << ", " << z;
                EXPECT_EQ(nearest.z, p.z) << x << ", " << y << ", " << z;
            }
        }
    }
    for (const GridTile& tile : layout.unlocked) {
        for (const Vector3 p : SamplesInside(layout, tile, Inset())) {
            Vector3 nearest;
            NavPolygon polygon;
            ASSERT_TRUE(mesh.FindNearestPoint(p, extents, nearest, polygon));
            EXPECT_TRUE(mesh.StaysPutOn(polygon, p, extents)) << p.x << ", " << p.z;
            EXPECT_FALSE(mesh.StaysPutOn(polygon, p + Vector3{0, 0.5f, 0}, extents)) << "above its climb";
            EXPECT_FALSE(mesh.StaysPutOn(polygon, p, {2, 0.05f, 2})) << "extents too flat to be sure";
        }
    }
}

// Points over the whole of a surface: a grid; points on each of `lines` (x and z both) and a hair
// to either side of it; and a scatter dense enough that some fall within millimetres of every edge
// between polygons, where a quick answer is most at risk.
std::vector<Vector3> PointsOver(float low, float high, float step, const std::vector<float>& lines,
                                const std::vector<float>& heights) {
    std::vector<float> across;
    for (float v = low; v <= high; v += step) across.push_back(v);
    for (const float line : lines)
        for (const float off : {0.0f, 1e-3f, 5e-3f, 9e-3f, 1.1e-2f, 2e-2f})
            across.insert(across.end(), {line - off, line + off});
    std::vector<Vector3> points;
    for (const float x : across)
        for (const float z : across)
            for (const float y : heights) points.push_back({x, y, z});
    Random random(17);
    for (int i = 0; i < 20000; ++i)
        points.push_back(
            {low + (high - low) * random.Value(), heights[i % heights.size()], low + (high - low) * random.Value()});
    return points;
}

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The nearest point, and the polygon it lies on, as FindNearestPoint answers it and as the search
// of the surface does, for boxes as the game asks them: an agent's own, the crowd's standing check,
// a walker's, a sliver and a flat one.
void ExpectTheSearchsOwnAnswers(const NavMesh& mesh, const std::vector<Vector3>& points) {
    const std::array<Vector3, 5> boxes = {NavMesh::kDefaultSearchExtents, Vector3{0.01f, 0.1f, 0.01f},
                                          Vector3{1.5f, 10, 1.5f}, Vector3{0, 0.3f, 0}, Vector3{2, 0.05f, 2}};
    int mismatches = 0;
    for (const Vector3 p : points) {
        for (const Vector3 box : boxes) {
            Vector3 quick, searched;
            NavPolygon quickPolygon, searchedPolygon;
            const bool found = mesh.FindNearestPoint(p, box, quick, quickPolygon);
            const bool searchFound = mesh.SearchNearestPoint(p, box, searched, searchedPolygon);
            const bool same = found == searchFound &&
                              (!found || (SameBits(quick, searched) && quickPolygon.ref == searchedPolygon.ref));
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "at " << p.x << ", " << p.y << ", " << p.z << " within " << box.x << ", " << box.y
                              << ": " << quick.x << ", " << quick.y << ", " << quick.z << " on " << quickPolygon.ref
                              << " but the search says " << searched.x << ", " << searched.y << ", " << searched.z
                              << " on " << searchedPolygon.ref;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_P(NavMeshLayoutTest, EveryNearestPointIsTheSearchsOwn) {
    const Layout& layout = GetParam();
    int columns = 0, rows = 0;
    for (const GridTile& t : layout.unlocked) columns = std::max(columns, t.column), rows = std::max(rows, t.row);
    const float half = layout.tileSize / 2;
    std::vector<float> edges;
    for (int i = -1; i <= std::max(columns, rows); ++i) edges.push_back(i * layout.tileSize + half);
    ExpectTheSearchsOwnAnswers(mesh, PointsOver(-half - 0.3f, std::max(columns, rows) * layout.tileSize + half + 0.3f,
                                                layout.tileSize / 9.7f, edges, {0, 0.05f, -0.15f, 0.199f, 0.21f, 1}));
}

// Points beside the surface out to beyond a box's reach, level with it, above and below it: the
// answer is the nearest point of an outline, of whichever tile comes first of two as near, or none.
// Lines through every tile's centre and edges put points as near to two tiles as each other.
TEST_P(NavMeshLayoutTest, PointsOffTheSurfaceAreAnsweredAsTheSearchAnswers) {
    const Layout& layout = GetParam();
    int columns = 0, rows = 0;
    for (const GridTile& t : layout.unlocked) columns = std::max(columns, t.column), rows = std::max(rows, t.row);
    const float half = layout.tileSize / 2, reach = 2.6f;
    std::vector<float> lines;
    for (int i = -1; i <= std::max(columns, rows) + 1; ++i)
        lines.insert(lines.end(), {i * layout.tileSize, i * layout.tileSize + half});
    ExpectTheSearchsOwnAnswers(mesh, PointsOver(-half - reach, std::max(columns, rows) * layout.tileSize + half + reach,
                                                layout.tileSize / 3.1f, lines, {0, 0.3f, -0.6f, 2.1f}));
}

// Points a fraction of a millimetre apart on lines that run out over every tile's edges, so some
// fall just inside and just outside the surface's outline, where the eroded walkable ground ends
// and a quick answer taken for a point well inside would be wrong.
std::vector<Vector3> PointsAcrossTheOutline(const Layout& layout) {
    std::vector<Vector3> points;
    const float half = layout.tileSize / 2;
    for (const GridTile& tile : layout.unlocked) {
        const Vector3 c = CentreOf(layout, tile);
        for (const float side : {-1.0f, 1.0f})
            for (const float across : {-0.6f * half, 0.0f, 0.37f * half})
                for (float out = half - 0.4f; out <= half + 0.05f; out += 7e-4f) {
                    points.push_back({c.x + side * out, 0, c.z + across});
                    points.push_back({c.x + across, 0.15f, c.z + side * out});
                }
    }
    return points;
}

TEST_P(NavMeshLayoutTest, AnswersRightUpToTheOutlineAreTheSearchsOwn) {
    const std::vector<Vector3> points = PointsAcrossTheOutline(GetParam());
    ExpectTheSearchsOwnAnswers(mesh, points);
    const Vector3 extents = NavMesh::kDefaultSearchExtents;
    for (const Vector3 p : points) {
        Vector3 before, searched;
        NavPolygon polygon, searchedPolygon;
        if (!mesh.FindNearestPoint(p - Vector3{0.03f, 0, 0.02f}, extents, before, polygon)) continue;
        if (!mesh.StaysPutOn(polygon, p, extents)) continue;
        ASSERT_TRUE(mesh.SearchNearestPoint(p, extents, searched, searchedPolygon)) << p.x << ", " << p.z;
        EXPECT_EQ(searched.x, p.x) << p.x << ", " << p.z;
        EXPECT_EQ(searched.z, p.z) << p.x << ", " << p.z;
    }
}

// A patch of floor found round points all over the surface answers only as the surface does: at its
// corners and edges, where a patch grown a cell too far would reach beyond the floor, and a hair
// inside them, at heights within the climb and beyond it.
TEST_P(NavMeshLayoutTest, APatchOfFloorAnswersAsTheSurfaceDoes) {
    const Layout& layout = GetParam();
    const Vector3 extents = NavMesh::kDefaultSearchExtents;
    int patches = 0;
    for (const Vector3 p : PointsOver(-layout.tileSize, 3 * layout.tileSize, layout.tileSize / 5.3f, {}, {0})) {
        Vector3 before;
        NavPolygon polygon;
        NavFloorPatch patch;
        if (!mesh.FindNearestPoint(p, extents, before, polygon) || !mesh.FloorPatchAround(polygon, p, patch)) continue;
        ASSERT_TRUE(patch.Covers(p.x, p.z));
        ++patches;
        for (const float x : {patch.minX, patch.minX + 1e-4f, (patch.minX + patch.maxX) / 2, patch.maxX})
            for (const float z : {patch.minZ, patch.maxZ - 1e-4f, patch.maxZ})
                for (const float y : {0.0f, 0.19f, -0.3f, 0.6f}) {
                    const Vector3 q{x, y, z};
                    if (mesh.StaysPutWithin(patch, q, extents)) {
                        EXPECT_TRUE(mesh.StaysPutOn(polygon, q, extents)) << x << ", " << y << ", " << z;
                    }
                    if (mesh.OnMeshWithin(patch, q, 0.1f)) {
                        EXPECT_TRUE(mesh.IsOnMesh(q, 0.1f)) << x << ", " << z;
                    }
                    EXPECT_FALSE(mesh.StaysPutWithin(patch, q, {2, 0.05f, 2})) << "extents too flat to be sure";
                }
        if (patches > 400) break;
    }
    EXPECT_GT(patches, 0);
}

INSTANTIATE_TEST_SUITE_P(Farms, NavMeshLayoutTest, ::testing::ValuesIn(Layouts()),
                         [](const auto& testInfo) { return testInfo.param.name; });

Layout TwoTileRow() { return {"TwoTileRow", 2, 0, {{0, 0}, {1, 0}}, {}}; }

TEST(NavMeshRebuild, AddingATileMakesItReachable) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{0, 0}})));
    const Vector3 home = CentreOf(layout, {0, 0}), added = CentreOf(layout, {1, 0});
    NavPath path;
    EXPECT_FALSE(mesh.IsOnMesh(added));
    // The end is snapped onto the surface, so the best before the rebuild is the home tile's edge.
    mesh.CalculatePath(home, added, path);
    ASSERT_GT(path.cornerCount, 0);
    EXPECT_LT(path.corners[path.cornerCount - 1].x, 1.0f);

    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{0, 0}, {1, 0}})));
    EXPECT_TRUE(mesh.IsOnMesh(added));
    EXPECT_TRUE(mesh.CalculatePath(home, added, path));
    EXPECT_LT(Vector3::Distance(path.corners[path.cornerCount - 1], added), 0.1f);
    EXPECT_EQ(mesh.BuildCount(), 2);
}

TEST(NavMeshRebuild, ARebuildReplacesTheOldSurfaceInsteadOfAddingToIt) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{0, 0}})));
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{1, 0}})));
    EXPECT_FALSE(mesh.IsOnMesh(CentreOf(layout, {0, 0})));
    EXPECT_TRUE(mesh.IsOnMesh(CentreOf(layout, {1, 0})));
}

// Answers are remembered for questions asked again; a rebuilt surface must answer afresh, and a
// polygon found on the old one means nothing on the new.
TEST(NavMeshRebuild, QuestionsAskedBeforeARebuildAreAnsweredByTheNewSurface) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    const Vector3 home = CentreOf(layout, {0, 0}), added = CentreOf(layout, {1, 0});
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{0, 0}})));
    Vector3 nearest;
    NavPolygon polygon;
    ASSERT_TRUE(mesh.FindNearestPoint(added, {2, 2, 2}, nearest, polygon));
    EXPECT_LT(nearest.x, 1.0f);
    ASSERT_TRUE(mesh.IsOnMesh(home));
    NavPolygon homePolygon;
    NavFloorPatch patch;
    ASSERT_TRUE(mesh.FindNearestPoint(home, {2, 2, 2}, nearest, homePolygon));
    ASSERT_TRUE(mesh.FloorPatchAround(homePolygon, home, patch));
    ASSERT_TRUE(mesh.StaysPutWithin(patch, home, {2, 2, 2}));
    ASSERT_TRUE(mesh.OnMeshWithin(patch, home, 0.1f));

    ASSERT_TRUE(mesh.Build(PiecesFor(layout, {{1, 0}})));
    EXPECT_FALSE(mesh.IsOnMesh(home));
    ASSERT_TRUE(mesh.FindNearestPoint(added, {2, 2, 2}, nearest));
    EXPECT_NEAR(nearest.x, added.x, 1e-4f);
    EXPECT_FALSE(mesh.StaysPutOn(polygon, nearest, {2, 2, 2})) << "a polygon of the old surface";
    EXPECT_FALSE(mesh.StaysPutWithin(patch, home, {2, 2, 2})) << "a patch of the old surface";
    EXPECT_FALSE(mesh.OnMeshWithin(patch, home, 0.1f)) << "a patch of the old surface";

    ASSERT_TRUE(mesh.FindNearestPoint(added, {2, 2, 2}, nearest, polygon));
    ASSERT_TRUE(mesh.FloorPatchAround(polygon, added, patch));
    mesh.Clear();
    EXPECT_FALSE(mesh.FindNearestPoint(added, {2, 2, 2}, nearest));
    EXPECT_FALSE(mesh.StaysPutWithin(patch, added, {2, 2, 2})) << "a patch of a cleared surface";
    EXPECT_FALSE(mesh.OnMeshWithin(patch, added, 0.1f)) << "a patch of a cleared surface";
}

TEST(NavMeshRebuild, GroundWithNothingWalkableLeavesAnEmptyMeshThatAnswersNothing) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, layout.unlocked)));
    // A sliver narrower than the agent: erosion leaves nothing of it.
    const NavGroundPiece sliver{{0, 0, 0}, {0.1f, 0, 3}};
    EXPECT_FALSE(mesh.Build(std::span(&sliver, 1)));
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_EQ(mesh.PolygonCount(), 0);
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));
    Vector3 nearest;
    EXPECT_FALSE(mesh.FindNearestPoint({0, 0, 0}, {5, 5, 5}, nearest));
    NavPath path;
    EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {2, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    Random random(3);
    EXPECT_FALSE(mesh.FindRandomPointAround({0, 0, 0}, 1, random, nearest));
    EXPECT_FALSE(mesh.Build({}));
}

TEST(NavMeshQueries, NearestPointPullsAPointBesideATileOntoIt) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, layout.unlocked)));
    Vector3 nearest;
    ASSERT_TRUE(mesh.FindNearestPoint({-1.8f, 0.5f, 0.3f}, {2, 2, 2}, nearest));
    EXPECT_TRUE(mesh.IsOnMesh(nearest));
    EXPECT_NEAR(nearest.z, 0.3f, 0.05f);
    EXPECT_GT(nearest.x, -1.0f);
    EXPECT_LT(nearest.x, -0.7f);
    EXPECT_FALSE(mesh.FindNearestPoint({-6, 0, 0}, {2, 2, 2}, nearest));
}

TEST(NavMeshQueries, IsOnMeshHonoursTheVerticalTolerance) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, layout.unlocked)));
    EXPECT_TRUE(mesh.IsOnMesh({0, 0.3f, 0}));
    EXPECT_FALSE(mesh.IsOnMesh({0, 2.0f, 0}));
    EXPECT_TRUE(mesh.IsOnMesh({0, 2.0f, 0}, 2.5f));
}

TEST(NavMeshQueries, AnEndOutOfReachOfTheMeshGivesNoPath) {
    const Layout layout = TwoTileRow();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(layout, layout.unlocked)));
    std::array<Vector3, 8> corners;
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {20, 0, 0}, corners).status, NavPathStatus::Invalid);
    EXPECT_EQ(mesh.FindPath({20, 0, 0}, {0, 0, 0}, corners).status, NavPathStatus::Invalid);
}

TEST(NavMeshQueries, TooFewCornersForTheWholeWayIsReportedPartial) {
    const Layout l = {"L", 2, 0, {{0, 0}, {1, 0}, {1, 1}}, {}};
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(PiecesFor(l, l.unlocked)));
    const Vector3 from{-0.6f, 0, 0.6f}, to{1.4f, 0, 2.6f};  // round the inner bend of the L
    std::array<Vector3, 16> roomy;
    const NavPathResult whole = mesh.FindPath(from, to, roomy);
    ASSERT_EQ(whole.status, NavPathStatus::Complete);
    ASSERT_GE(whole.cornerCount, 3);
    std::array<Vector3, 2> cramped;
    const NavPathResult cut = mesh.FindPath(from, to, cramped);
    EXPECT_EQ(cut.status, NavPathStatus::Partial);
    EXPECT_EQ(cut.cornerCount, 2);
}

TEST(NavMeshQueries, TriangleSoupsAreWalkableUnlessTooSteep) {
    const std::array<Vector3, 4> floor = {Vector3{0, 0, 0}, Vector3{0, 0, 3}, Vector3{3, 0, 3}, Vector3{3, 0, 0}};
    const std::array<int, 6> floorTriangles = {0, 1, 2, 0, 2, 3};
    const std::array<Vector3, 4> wall = {Vector3{5, 0, 0}, Vector3{5, 3, 0}, Vector3{5, 3, 3}, Vector3{5, 0, 3}};
    const std::array<int, 6> wallTriangles = {0, 1, 2, 0, 2, 3};
    const std::array<NavTriangleSoup, 2> soups = {NavTriangleSoup{floor, floorTriangles},
                                                  NavTriangleSoup{wall, wallTriangles}};
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build({}, soups));
    EXPECT_TRUE(mesh.IsOnMesh({1.5f, 0, 1.5f}));
    EXPECT_FALSE(mesh.IsOnMesh({5, 1.5f, 1.5f}, 2));
}

// Ground under a walkway low enough for an agent's climb to reach both: between the two floors of
// one column only the search knows which of them a point belongs to (here the walkway, though the
// ground is the older polygon).
TEST(NavMeshQueries, LayersWithinOneClimbAreAnsweredAsTheSearchAnswers) {
    NavBuildSettings low;
    low.agentHeight = 0.1f;
    NavMesh mesh(low);
    const std::array<Vector3, 4> ground = {Vector3{-1.4f, 0, -1.4f}, Vector3{-1.4f, 0, 1.4f}, Vector3{1.4f, 0, 1.4f},
                                           Vector3{1.4f, 0, -1.4f}};
    const std::array<Vector3, 4> walkway = {Vector3{-2, 0.3f, -1.3f}, Vector3{-2, 0.3f, 2.7f}, Vector3{2, 0.3f, 2.7f},
                                            Vector3{2, 0.3f, -1.3f}};
    const std::array<int, 6> quad = {0, 1, 2, 0, 2, 3};
    const std::array<NavTriangleSoup, 2> soups = {NavTriangleSoup{ground, quad}, NavTriangleSoup{walkway, quad}};
    ASSERT_TRUE(mesh.Build({}, soups));
    Vector3 upper, lower;
    NavPolygon upperPolygon, lowerPolygon;
    ASSERT_TRUE(mesh.SearchNearestPoint({0, 0.35f, 0.7f}, {0.1f, 0.1f, 0.1f}, upper, upperPolygon));
    ASSERT_TRUE(mesh.SearchNearestPoint({0, -0.05f, 0.7f}, {0.1f, 0.1f, 0.1f}, lower, lowerPolygon));
    ASSERT_NE(upperPolygon.ref, lowerPolygon.ref) << "two floors in one column";
    ExpectTheSearchsOwnAnswers(mesh, PointsOver(-2.2f, 2.9f, 0.29f, {-1.4f, 1.4f, -1.3f, 2},
                                                {0, 0.05f, 0.1f, 0.12f, 0.15f, 0.18f, 0.2f, 0.3f}));
}

// Beside a step up higher than the climb, a point high over the ground lies nearer the step's top
// than the ground under it.
TEST(NavMeshQueries, AStepAboveTheClimbIsAnsweredAsTheSearchAnswers) {
    NavMesh mesh;
    const std::array<NavGroundPiece, 2> pieces = {NavGroundPiece{{0, -0.25f, 0}, {2, 0.25f, 2}},
                                                  NavGroundPiece{{2.75f, 0.25f, 0}, {0.75f, 0.25f, 2}}};
    ASSERT_TRUE(mesh.Build(pieces));
    ExpectTheSearchsOwnAnswers(mesh, PointsOver(-2.2f, 3.7f, 0.29f, {2}, {0, 0.1f, 0.3f, 0.5f, 0.8f, 1.1f, 1.5f}));
}

// A ramp's polygons are not level: their height must come from the surface itself.
TEST(NavMeshQueries, ARampIsAnsweredAsTheSearchAnswers) {
    const std::array<Vector3, 4> ramp = {Vector3{0, 0, 0}, Vector3{0, 0, 3}, Vector3{3, 1, 3}, Vector3{3, 1, 0}};
    const std::array<int, 6> triangles = {0, 1, 2, 0, 2, 3};
    const std::array<NavTriangleSoup, 1> soups = {NavTriangleSoup{ramp, triangles}};
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build({}, soups));
    ExpectTheSearchsOwnAnswers(mesh, PointsOver(-0.2f, 3.2f, 0.23f, {}, {0, 0.3f, 0.5f, 0.8f, 1}));
    for (float x = 0.4f; x < 2.7f; x += 0.21f) {
        Vector3 onRamp;
        NavPolygon polygon;
        ASSERT_TRUE(mesh.SearchNearestPoint({x, 0.5f, 1.5f}, NavMesh::kDefaultSearchExtents, onRamp, polygon));
        EXPECT_TRUE(mesh.StaysPutOn(polygon, onRamp, NavMesh::kDefaultSearchExtents)) << x;
    }
}

// A source that always answers the top of its range: Detour must never see 1 itself.
struct AlwaysOne {
    float Value() { return 1.0f; }
};

class NavMeshRandomPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = {"Farm", 2, 0, {{0, 0}, {1, 0}, {1, 1}, {3, 0, 1}}, {}};
        ASSERT_TRUE(mesh.Build(PiecesFor(layout, layout.unlocked)));
    }
    Layout layout;
    NavMesh mesh;
};

TEST_F(NavMeshRandomPointTest, PointsAreOnTheMeshReachableAndWithinTheRadius) {
    Random random(11);
    NavPath path;
    const std::array<Vector3, 3> centres = {Vector3{0, 0, 0}, Vector3{-0.7f, 0, 0.7f}, Vector3{2.2f, 0, 1.8f}};
    for (const Vector3 centre : centres)
        for (float radius : {0.3f, 1.5f, 3.0f})
            for (int i = 0; i < 60; ++i) {
                Vector3 p;
                ASSERT_TRUE(mesh.FindRandomPointAround(centre, radius, random, p));
                EXPECT_LE(std::hypot(p.x - centre.x, p.z - centre.z), radius + 1e-4f);
                EXPECT_TRUE(mesh.IsOnMesh(p))
                    << p.x << " " << p.y << " " << p.z << " c " << centre.x << " r " << radius;
                EXPECT_TRUE(mesh.CalculatePath(centre, p, path)) << "island tile reached from " << centre.x;
            }
}

TEST_F(NavMeshRandomPointTest, PointsSpreadOverTheDiscRatherThanRepeatingOne) {
    Random random(5);
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (int i = 0; i < 100; ++i) {
        Vector3 p;
        ASSERT_TRUE(mesh.FindRandomPointAround({2, 0, 0}, 1.0f, random, p));
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    EXPECT_GT(hi.x - lo.x, 1.0f);
    EXPECT_GT(hi.z - lo.z, 1.0f);
}

TEST_F(NavMeshRandomPointTest, ASourceAnsweringOneStillGivesAPointOnTheMesh) {
    AlwaysOne one;
    Vector3 p;
    ASSERT_TRUE(mesh.FindRandomPointAround({0, 0, 0}, 1.0f, one, p));
    EXPECT_TRUE(mesh.IsOnMesh(p));
}

TEST_F(NavMeshRandomPointTest, NoPointWhenTheMeshIsOutOfReach) {
    Random random(1);
    Vector3 p;
    EXPECT_FALSE(mesh.FindRandomPointAround({30, 0, 30}, 1.0f, random, p));
}

}  // namespace
}  // namespace mf
