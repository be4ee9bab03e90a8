/*
 * Checks how meshes are built from boxes and grid cells, how they are edited, copied and joined,
 * and how building can be put off until the geometry is first read. The box and grid cases count
 * faces and test that they point outwards. The later cases build the same model at once and on
 * first read, then compare the two bit for bit. There the order of checks matters, because reading
 * vertices ends the pending state, while reading bounds must not.
 */
#include "platform/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/matrix4x4.h"
#include "platform/voxel_mesh.h"

namespace mf {
namespace {

// Every triangle faces the way its vertices' normal says, and that normal points away from
// `inside` (a point within the solid).
void ExpectTrianglesFaceOutwards(const Mesh& mesh, Vector3 inside) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    // Indices come in threes, one triangle each. Only the first corner's normal is compared, which
    // is enough for flat faces whose corners share one normal.
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
        const Vector3 faceNormal = Vector3::Cross(b - a, c - a).Normalized();
        // The cross product of two edges gives the side the winding faces. A dot product above
        // 0.999 allows under 3 degrees of deviation, and reversed winding gives about -1.
        EXPECT_GT(Vector3::Dot(faceNormal, n[idx[t]]), 0.999f) << "triangle " << t / 3 << " winds against its normal";
        // Measured from the inner point to the triangle's middle, an outward normal has a positive
        // share. This suits convex shapes such as a single box.
        EXPECT_GT(Vector3::Dot(n[idx[t]], (a + b + c) / 3.0f - inside), 0) << "triangle " << t / 3 << " faces inwards";
    }
}

TEST(VoxelMesh, OneBoxHasSixFlatFacesAroundItsCentre) {
    VoxelMeshBuilder builder;
    builder.AddBox({1, 2, 3}, {2, 1, 0.5f}, Color::Hex(0xFF8800));
    const Mesh mesh = builder.Build();
    ASSERT_TRUE(mesh.IsWellFormed());
    // Each of the 6 faces has 4 vertices of its own, because corners shared between faces could
    // not carry separate flat normals. Two triangles per face make 12.
    EXPECT_EQ(mesh.VertexCount(), 24u);
    EXPECT_EQ(mesh.TriangleCount(), 12u);
    ExpectTrianglesFaceOutwards(mesh, {1, 2, 3});
    // Flat shading: every normal is one of the six axis directions.
    for (const Vector3& normal : mesh.Normals()) {
        const float biggest = std::fmax(std::fabs(normal.x), std::fmax(std::fabs(normal.y), std::fabs(normal.z)));
        // A largest component of 1 together with a squared length of 1 leaves nothing for the
        // other two axes.
        EXPECT_FLOAT_EQ(biggest, 1.0f);
        EXPECT_FLOAT_EQ(normal.SqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(0, 1.5f, 2.75f));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(2, 2.5f, 3.25f));
    for (const Color& c : mesh.Colors()) EXPECT_EQ(c, Color::Hex(0xFF8800));
}

TEST(VoxelMesh, RotatedBoxStillFacesOutwards) {
    VoxelMeshBuilder builder;
    // The box turns about its own centre, so (0, 1, 0) remains a point inside it.
    builder.AddBox(VoxelBox{{0, 1, 0}, {1, 2, 1}, Color::White(), Quaternion::Euler(30, 45, 10)});
    const Mesh mesh = builder.Build();
    ExpectTrianglesFaceOutwards(mesh, {0, 1, 0});
}

TEST(VoxelMesh, CountsGrowWithBoxesAndEmptyBoxesAreSkipped) {
    VoxelMeshBuilder builder;
    builder.AddCube({0, 0, 0}, 1, Color::White()).AddCube({2, 0, 0}, 1, Color::White());
    // The zero width gives no volume, so only the two cubes count: 2 * 24 vertices and 2 * 36
    // indices.
    builder.AddBox({5, 0, 0}, {0, 1, 1}, Color::White());  // flat: no volume
    EXPECT_EQ(builder.BoxCount(), 2u);
    const Mesh mesh = builder.Build();
    EXPECT_EQ(mesh.VertexCount(), 48u);
    EXPECT_EQ(mesh.IndexCount(), 72u);
}

TEST(VoxelMesh, FaceShadingDarkensSidesAndBottomButNotTop) {
    VoxelMeshBuilder builder;
    builder.SetFaceShading(0.2f, 0.5f).AddCube({}, 1, Color(1, 1, 1, 1));
    const Mesh mesh = builder.Build();
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        // The shading amounts are subtracted from full brightness: sides keep 1 - 0.2 = 0.8, the
        // bottom keeps 1 - 0.5 = 0.5 and the top is untouched. Alpha stays at 1 throughout.
        const float expected = mesh.Normals()[i].y > 0.5f ? 1.0f : (mesh.Normals()[i].y < -0.5f ? 0.5f : 0.8f);
        EXPECT_FLOAT_EQ(mesh.Colors()[i].r, expected);
        EXPECT_FLOAT_EQ(mesh.Colors()[i].a, 1.0f);
    }
}

TEST(VoxelMesh, ShapeHelpersStayWithinTheirOutline) {
    VoxelMeshBuilder cylinder;
    cylinder.AddBlockyCylinder({0, 0, 0}, 1.0f, 2.0f, Color::White(), 4);
    const Bounds c = cylinder.Build().GetBounds();
    // The cylinder stands on the given point and rises from there, whereas the sphere below is
    // centred on its point and spans 4 to 6.
    EXPECT_NEAR(c.Min().y, 0, 1e-5f);
    EXPECT_NEAR(c.Max().y, 2, 1e-5f);
    EXPECT_LE(c.Max().x, 1.0f + 1e-5f);
    EXPECT_GT(c.Max().x, 0.9f);  // the widest step nearly reaches the radius

    VoxelMeshBuilder sphere;
    sphere.AddBlockySphere({0, 5, 0}, 1.0f, Color::White(), 6);
    const Mesh ball = sphere.Build();
    // Slabs take the sphere's width at their middle, so corners poke out a little, never far.
    for (const Vector3& p : ball.Positions()) EXPECT_LE(Vector3::Distance(p, {0, 5, 0}), 1.15f);
    EXPECT_NEAR(ball.GetBounds().Min().y, 4, 1e-5f);
    EXPECT_NEAR(ball.GetBounds().Max().y, 6, 1e-5f);
    EXPECT_GT(ball.GetBounds().Size().x, 1.8f);

    // The tube is hollow: no vertex lies on its axis, and its rings spread vertices along its height.
    VoxelMeshBuilder tube;
    tube.AddBlockyTube({0, 0, 0}, 0.5f, 0.1f, 4.0f, Color::White(), 8);
    // Each of the 8 rings is made of 4 wall boxes.
    EXPECT_EQ(tube.BoxCount(), 32u);
    const Mesh pipe = tube.Build();
    std::vector<float> heights;
    for (const Vector3& p : pipe.Positions()) {
        // The inner half width is 0.5 - 0.1 = 0.4. The hole is square, so the larger of the two
        // distances is tested instead of the radius.
        EXPECT_GE(std::fmax(std::fabs(p.x), std::fabs(p.z)), 0.4f - 1e-5f);
        // Heights closer than 1e-4 count as one, since the top of a ring and the bottom of the
        // next may differ by rounding.
        if (std::find_if(heights.begin(), heights.end(), [&](float h) { return std::fabs(h - p.y) < 1e-4f; }) ==
            heights.end())
            heights.push_back(p.y);
    }
    EXPECT_EQ(heights.size(), 9u);  // ring boundaries 0, 0.5, ... 4
}

// Faces are counted as squares, so a mesh holds twice as many triangles and four times as many
// vertices.
struct GridCase {
    const char* name;
    std::vector<std::array<int, 3>> cells;
    size_t expectedFaces;
};

TEST(VoxelGrid, OnlyFacesBetweenFilledAndEmptyCellsAreBuilt) {
    std::vector<std::array<int, 3>> solidCube;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) solidCube.push_back({x, y, z});
    // Each cell brings 6 faces and each touching pair hides 2. A row of three has 18 - 4 = 14, and
    // the solid cube has 27 * 6 - 54 * 2 = 54, which is 9 on each of its 6 sides.
    const std::vector<GridCase> cases = {
        {"single cell", {{1, 1, 1}}, 6},
        {"two neighbours share one hidden pair", {{0, 0, 0}, {1, 0, 0}}, 10},
        {"diagonal cells share nothing", {{0, 0, 0}, {1, 1, 0}}, 12},
        {"a row of three", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 14},
        {"solid 3x3x3 hides its core", solidCube, 54},
    };
    for (const GridCase& c : cases) {
        VoxelGrid grid(3, 3, 3, 0.5f);
        for (const auto& cell : c.cells) grid.Set(cell[0], cell[1], cell[2], Color::Hex(0x33AA33));
        Mesh mesh;
        grid.BuildInto(mesh);
        EXPECT_EQ(mesh.TriangleCount(), c.expectedFaces * 2) << c.name;
        EXPECT_EQ(mesh.VertexCount(), c.expectedFaces * 4) << c.name;
        EXPECT_TRUE(mesh.IsWellFormed()) << c.name;
    }
}

TEST(VoxelGrid, FacesPointIntoEmptySpaceAndBoundsMatchTheCells) {
    VoxelGrid grid(4, 4, 4, 0.25f, {-0.5f, 0, -0.5f});
    // Both corners are included, so 0 to 3 on each axis fills all 64 cells, and clearing one
    // leaves 63.
    grid.Fill(0, 0, 0, 3, 3, 3, Color::White());
    grid.ClearCell(3, 3, 3);            // a notch in one corner
    grid.Set(9, 9, 9, Color::White());  // outside: ignored
    EXPECT_EQ(grid.FilledCount(), 63u);
    Mesh mesh;
    grid.BuildInto(mesh);
    // Every face owns four consecutive vertices, so a step of 4 visits each face once.
    for (size_t i = 0; i < mesh.VertexCount(); i += 4) {
        // Step half a cell along the face normal from the face centre: that cell must be empty.
        Vector3 centre;
        for (int k = 0; k < 4; ++k) centre += mesh.Positions()[i + k] / 4.0f;
        // Subtracting the grid's origin turns the world position into one that can be divided by
        // the cell size.
        const Vector3 probe = centre + mesh.Normals()[i] * 0.125f - Vector3(-0.5f, 0, -0.5f);
        // Floor is needed for faces on the low sides. Below the bottom layer the probe is at
        // -0.125, which floors to cell -1, while a plain cast would give the filled cell 0.
        // IsFilled therefore also has to answer false outside the grid.
        const int x = static_cast<int>(std::floor(probe.x / 0.25f)), y = static_cast<int>(std::floor(probe.y / 0.25f)),
                  z = static_cast<int>(std::floor(probe.z / 0.25f));
        EXPECT_FALSE(grid.IsFilled(x, y, z)) << "face " << i / 4 << " points into a filled cell";
    }
    // The notch does not shrink the bounds, because other cells still reach all six sides.
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(0.5f, 1, 0.5f));
    // 6 sides of 16 faces, minus the 3 notched corner faces, plus the notch's 3 inner faces.
    EXPECT_EQ(mesh.VertexCount() / 4, 96u);
}

TEST(Mesh, EveryChangeMovesTheVersionAndCopiesAreNewMeshes) {
    Mesh mesh("m");
    const uint64_t v0 = mesh.Version();
    const uint32_t a = mesh.AddVertex({0, 0, 0}, {0, 0, -1}, Color::White());
    mesh.AddVertex({0, 1, 0}, {0, 0, -1}, Color::White());
    mesh.AddVertex({1, 1, 0}, {0, 0, -1}, Color::White());
    mesh.AddTriangle(a, a + 1, a + 2);
    const uint64_t v1 = mesh.Version();
    EXPECT_GT(v1, v0);

    // Writing through the span goes unseen by the mesh, so MarkChanged has to follow before the
    // version and bounds can be relied on.
    mesh.EditPositions()[2] = {2, 2, 0};
    EXPECT_EQ(mesh.Version(), v1) << "span edits wait for MarkChanged";
    mesh.MarkChanged();
    EXPECT_GT(mesh.Version(), v1);
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(2, 2, 0));

    const Mesh copy(mesh);
    // A copy is a mesh of its own with equal geometry, so anything keyed by id treats it
    // separately.
    EXPECT_NE(copy.Id(), mesh.Id());
    EXPECT_EQ(copy.Positions(), mesh.Positions());

    Mesh target("target");
    const uint64_t targetId = target.Id();
    // Unlike copy construction, this replaces only the geometry: the target keeps its id and name.
    target.CopyGeometryFrom(mesh);
    EXPECT_EQ(target.Id(), targetId);
    EXPECT_EQ(target.Name(), "target");
    EXPECT_EQ(target.IndexCount(), 3u);

    mesh.Clear();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_EQ(mesh.VertexCount(), 0u);
}

TEST(Mesh, RecalculatedNormalsFollowTheWindingAndAverageSharedVertices) {
    Mesh mesh;
    // Two triangles of a tent sharing the ridge edge (vertices 1 and 2).
    mesh.AddVertex({-1, 0, 0}, {}, Color::White());
    mesh.AddVertex({0, 1, 0}, {}, Color::White());
    mesh.AddVertex({0, 1, 1}, {}, Color::White());
    mesh.AddVertex({1, 0, 0}, {}, Color::White());
    // The corner order decides the side. Edges (1, 1, 1) and (1, 1, 0) from vertex 0 have the
    // cross product (-1, 1, 0), pointing up and to the left.
    mesh.AddTriangle(0, 2, 1);
    mesh.AddTriangle(3, 1, 2);
    mesh.RecalculateNormals();
    const Vector3 left = mesh.Normals()[0], right = mesh.Normals()[3], ridge = mesh.Normals()[1];
    EXPECT_NEAR(left.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(left.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(right.x, std::sqrt(0.5f), 1e-5f);
    // The slopes add (-1, 1, 0) and (1, 1, 0) at the ridge. The sideways parts cancel, and
    // normalising the sum leaves straight up.
    EXPECT_NEAR(ridge.x, 0, 1e-5f);
    EXPECT_NEAR(ridge.y, 1, 1e-5f);
}

TEST(Mesh, AppendCarriesPositionsAndNormalsThroughTheTransform) {
    const auto cube = MakeCubeMesh(1, Color::White());
    Mesh combined;
    combined.Append(*cube);
    // Doubled in size and centred at x = 3, the second cube reaches from 2 to 4; the quarter turn
    // maps it onto itself.
    combined.Append(*cube, Matrix4x4::TRS({3, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}));
    ASSERT_TRUE(combined.IsWellFormed());
    EXPECT_EQ(combined.VertexCount(), 48u);
    EXPECT_NEAR(combined.GetBounds().Max().x, 4, 1e-5f);
    // The scale of 2 must not stretch the normals, so they have to be of length one again after
    // the transform.
    for (const Vector3& n : combined.Normals()) EXPECT_NEAR(n.Magnitude(), 1, 1e-5f);
    // The second cube's indices point at its own vertices.
    for (size_t i = 36; i < 72; ++i) EXPECT_GE(combined.Indices()[i], 24u);
}

TEST(Mesh, QuadFacesTheCameraWithUprightUvs) {
    const auto quad = MakeQuadMesh({2, 1});
    // The quad therefore faces -z, with the point at z = 1 behind it.
    ExpectTrianglesFaceOutwards(*quad, {0, 0, 1});  // "inside" is behind the quad
    for (size_t i = 0; i < quad->VertexCount(); ++i) {
        const Vector3 p = quad->Positions()[i];
        const Vector2 uv = quad->Uvs()[i];
        EXPECT_EQ(uv.x, p.x > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(uv.y, p.y > 0 ? 0.0f : 1.0f) << "v = 0 is the top row";
    }
}

// --- Meshes built on first read --------------------------------------------------------------------

// Bit for bit: a float compared with == would let -0 pass for 0.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Bytes are compared directly, so T must be a plain value type without padding, whose contents
    // would be arbitrary.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Sizes are compared first so that memcmp never reads past the shorter list. Empty lists skip
    // it, because their data pointer may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Reading the positions completes a pending build, so checks that the mesh is still unbuilt have
// to come before this call.
void ExpectSameGeometry(const Mesh& lazy, const Mesh& eager, const char* what) {
    EXPECT_TRUE(SameBits(lazy.Positions(), eager.Positions())) << what;
    EXPECT_TRUE(SameBits(lazy.Normals(), eager.Normals())) << what;
    EXPECT_TRUE(SameBits(lazy.Colors(), eager.Colors())) << what;
    EXPECT_TRUE(SameBits(lazy.Uvs(), eager.Uvs())) << what;
    EXPECT_EQ(lazy.Indices(), eager.Indices()) << what;
    EXPECT_TRUE(SameBits(lazy.GetBounds(), eager.GetBounds())) << what;
}

// Models with the awkward cases of measuring: turned boxes whose corners round differently from
// one vertex to the next, shaded faces, far-off and tiny boxes, and many boxes in a row.
std::vector<std::pair<const char*, VoxelMeshBuilder>> AwkwardModels() {
    // Builders are returned instead of meshes, so that each test can build the same model both at
    // once and on first read.
    std::vector<std::pair<const char*, VoxelMeshBuilder>> models;
    VoxelMeshBuilder turned;
    turned
        .AddBox(VoxelBox{{0.1f, 0.7f, -0.3f}, {0.33f, 0.17f, 0.71f}, Color::Hex(0xE63946), Quaternion::Euler(0, 0, 25)})
        .AddBox(VoxelBox{{-0.4f, 1.3f, 0.2f}, {0.2f, 0.9f, 0.1f}, Color::White(), Quaternion::Euler(31, 47, 13)})
        .AddBox(
            VoxelBox{{3.7f, -1.1f, 0.05f}, {1.1f, 0.3f, 0.7f}, Color::Hex(0x3FBF5F), Quaternion::Euler(-80, 5, 170)});
    models.emplace_back("turned boxes", turned);
    VoxelMeshBuilder shaded;
    shaded.SetFaceShading(0.15f, 0.4f).AddBlockySphere({0.3f, 2.1f, -0.7f}, 0.77f, Color::Hex(0x8EE05A), 7);
    models.emplace_back("shaded sphere", shaded);
    // Near 1000 neighbouring floats are about 0.00006 apart, so the corners of the 0.003 cube are
    // visibly rounded. Bounds measured ahead of the build must round in just the same way to
    // match.
    VoxelMeshBuilder spread;
    spread.AddBlockyTube({0, 0, 0}, 0.3f, 0.09f, 1.37f, Color::Hex(0x3FA7F5), 14)
        .AddCube({1000.1f, 0.001f, -999.9f}, 0.003f, Color::White())
        .AddBlockyCylinder({-0.01f, -0.1f, 0.02f}, 0.55f, 0.06f, Color::Hex(0xE0A93B), 4);
    models.emplace_back("tube, far speck and disc", spread);
    return models;
}

TEST(MeshBuiltOnFirstRead, MatchesTheMeshBuiltAtOnceAndMeasuresItsBoundsWithoutBuilding) {
    for (const auto& [name, builder] : AwkwardModels()) {
        const Mesh eager = builder.Build();
        const std::shared_ptr<Mesh> lazy = builder.BuildShared();
        ASSERT_TRUE(lazy->HasPendingBuild()) << name;
        // Bounds are read first, while the build is still pending. They have to come from the
        // boxes alone and still equal the finished mesh's bounds to the last bit.
        EXPECT_TRUE(SameBits(lazy->GetBounds(), eager.GetBounds())) << name;
        EXPECT_TRUE(lazy->HasPendingBuild()) << name << ": reading the bounds built the mesh";

        // Taken before the geometry is read, so that a version step caused by the build itself
        // would show.
        const uint64_t version = lazy->Version();
        ExpectSameGeometry(*lazy, eager, name);
        EXPECT_FALSE(lazy->HasPendingBuild()) << name;
        EXPECT_EQ(lazy->Version(), version) << name << ": building is no change a renderer should upload again";
    }
}

TEST(MeshBuiltOnFirstRead, CopiesAppendsAndEditsSeeTheSameGeometry) {
    const Matrix4x4 placement = Matrix4x4::TRS({0.2f, -0.1f, 0.3f}, Quaternion::Euler(0, 33, 0), {0.7f, 1.9f, 0.7f});
    for (const auto& [name, builder] : AwkwardModels()) {
        const Mesh eager = builder.Build();
        const std::shared_ptr<Mesh> lazy = builder.BuildShared("lazy");

        const Mesh copy(*lazy);
        Mesh copiedInto("into");
        // This vertex has to vanish: copying replaces the geometry, and a leftover would make the
        // comparison with the eager mesh fail.
        copiedInto.AddVertex({5, 5, 5}, {0, 1, 0}, Color::White());
        copiedInto.CopyGeometryFrom(*lazy);
        Mesh placed, placedEagerly;
        // Appending to an empty mesh can stay pending too, with the placement kept for the later
        // build.
        placed.Append(*lazy, placement);
        placedEagerly.Append(eager, placement);
        // All pending checks come before the comparisons, which read the vertices and so complete
        // the builds.
        EXPECT_TRUE(copy.HasPendingBuild() && copiedInto.HasPendingBuild() && placed.HasPendingBuild()) << name;
        EXPECT_TRUE(SameBits(placed.GetBounds(), placedEagerly.GetBounds())) << name;
        EXPECT_TRUE(lazy->HasPendingBuild()) << name << ": copying and placing built the original";

        ExpectSameGeometry(copy, eager, name);
        ExpectSameGeometry(copiedInto, eager, name);
        ExpectSameGeometry(placed, placedEagerly, name);

        // Appending to geometry already there, and editing, work on the built vertices.
        Mesh twice = builder.Build();
        // The appended mesh is a temporary that is released when this statement ends, so the
        // result must not depend on a reference to it.
        twice.Append(*builder.BuildShared());
        Mesh twiceEagerly = builder.Build();
        twiceEagerly.Append(eager);
        ExpectSameGeometry(twice, twiceEagerly, name);
        const std::shared_ptr<Mesh> edited = builder.BuildShared();
        // Asking for editable positions has to build the mesh first, otherwise there would be no
        // element 0 to write to.
        edited->EditPositions()[0] = {-50, 0, 0};
        edited->MarkChanged();
        // The bounds must now follow the moved vertex, not the values measured from the boxes.
        EXPECT_EQ(edited->GetBounds().Min().x, -50.0f) << name;
        EXPECT_EQ(edited->VertexCount(), eager.VertexCount()) << name;
    }
}

TEST(MeshBuiltOnFirstRead, ClearingOrAddingToItStartsFromWhatItHolds) {
    VoxelMeshBuilder builder;
    builder.AddCube({0, 0, 0}, 1, Color::White());
    const std::shared_ptr<Mesh> cleared = builder.BuildShared();
    // Clearing also drops the pending build; if it were kept, the next read would bring the cube
    // back.
    cleared->Clear();
    EXPECT_FALSE(cleared->HasPendingBuild());
    EXPECT_TRUE(cleared->IsEmpty());
    EXPECT_EQ(cleared->GetBounds().Size(), Vector3::Zero());

    const std::shared_ptr<Mesh> grown = builder.BuildShared();
    // The pending cube has to be built before the new vertex is stored, or index 0 would be
    // returned and the cube's own indices would point at the wrong vertices.
    const uint32_t extra = grown->AddVertex({4, 0, 0}, {0, 1, 0}, Color::White());
    EXPECT_EQ(extra, 24u) << "the cube's own 24 vertices come first";
    EXPECT_EQ(grown->GetBounds().Max().x, 4.0f);
    EXPECT_TRUE(grown->IsWellFormed());
}

}  // namespace
}  // namespace mf
