/*
 * Checks a 3 × 3 × 3 grid of control points that bends a mesh by blending point movements with
 * quadratic Bernstein weights. The points start evenly spread over the mesh bounds, where they
 * leave the shape unchanged. SetPoint only notes the change; the bend happens when the renderer
 * asks for its mesh, so several moves before a draw cost one bend.
 */
#include "platform/deformation_lattice.h"

#include <gtest/gtest.h>

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/voxel_mesh.h"

namespace mf {
namespace {

// A 2 × 2 × 2 cube with a vertex at each corner and face centres in between, so the blend is
// exercised off the corners too.
class DeformationLatticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two cells of size 1 on each axis, starting at (-1, 0, -1), so the bounds run from there
        // to (1, 2, 1).
        VoxelGrid grid(2, 2, 2, 1.0f, {-1, 0, -1});
        grid.Fill(0, 0, 0, 1, 1, 1, Color::White());
        mesh = grid.BuildShared("cube");
        object = &scene.CreateObject("cube");
        renderer = &object->AddComponent<MeshRenderer>(mesh, MakeToonMaterial("cube"));
        // Needs the MeshRenderer in place, since it swaps that renderer's mesh for its own.
        lattice = &object->AddComponent<DeformationLattice>();
    }
    const Mesh& Drawn() const { return renderer->MeshToDraw(); }

    Scene scene;
    std::shared_ptr<Mesh> mesh;
    SceneObject* object = nullptr;
    MeshRenderer* renderer = nullptr;
    DeformationLattice* lattice = nullptr;
};

TEST_F(DeformationLatticeTest, PointsStartOnTheBoundsGridAndLeaveTheMeshAsItIs) {
    ASSERT_EQ(lattice->PointCount(), 27);
    EXPECT_EQ(lattice->GetPoint(0), (Vector3{-1, 0, -1}));
    EXPECT_EQ(lattice->GetPoint(DeformationLattice::IndexOf(1, 0, 1)), (Vector3{0, 0, 0}));
    EXPECT_EQ(lattice->GetPoint(DeformationLattice::IndexOf(1, 2, 1)), (Vector3{0, 2, 0}));
    EXPECT_EQ(lattice->GetPoint(26), (Vector3{1, 2, 1}));
    EXPECT_NE(renderer->mesh, mesh) << "the renderer draws the lattice's own mesh";
    // Moving a point and putting it back bends nothing.
    const Vector3 top = lattice->GetPoint(16);
    lattice->SetPoint(16, top + Vector3{0, 1, 0});
    lattice->SetPoint(16, top);
    Drawn();
    // Compared within a tolerance because blending 27 weighted points rounds, even when they are
    // all at home.
    for (size_t v = 0; v < mesh->VertexCount(); ++v)
        EXPECT_NEAR(Vector3::Distance(Drawn().Positions()[v], mesh->Positions()[v]), 0, 1e-5f) << v;
}

TEST_F(DeformationLatticeTest, RaisingTheTopCentrePullsTheTopMiddleUpByItsBernsteinWeight) {
    lattice->SetPoint(DeformationLattice::IndexOf(1, 2, 1), {0, 3, 0});
    const Mesh& drawn = Drawn();
    for (size_t v = 0; v < mesh->VertexCount(); ++v) {
        const Vector3 p = mesh->Positions()[v];
        // The weight of point (1, 2, 1) is 2s(1-s) · t² · 2u(1-u) for the box coordinates s, t, u.
        const float s = (p.x + 1) / 2, t = p.y / 2, u = (p.z + 1) / 2;
        // At the middle of the top face s = u = 0.5 and t = 1, so the weight is 0.5 * 1 * 0.5 =
        // 0.25. The point rises by 1, from y = 2 to 3, so that vertex rises by 0.25. At the
        // corners and on the bottom the weight is 0.
        const float weight = 2 * s * (1 - s) * t * t * 2 * u * (1 - u);
        EXPECT_NEAR(drawn.Positions()[v].y, p.y + weight * 1.0f, 1e-5f) << v;
        EXPECT_NEAR(drawn.Positions()[v].x, p.x, 1e-5f) << v;
    }
}

TEST_F(DeformationLatticeTest, BendsOnlyWhenDrawnAndOnlyAfterAPointMoved) {
    const long start = lattice->DeformCount();
    for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
    Drawn();
    EXPECT_EQ(lattice->DeformCount(), start) << "nothing moved";
    lattice->SetPoint(4, {0.2f, 1, 0.1f});
    lattice->SetPoint(13, {0.1f, 1, 0});
    scene.Frame(0.02f);
    EXPECT_EQ(lattice->DeformCount(), start) << "a frame that draws nothing bends nothing";
    // The first draw does the one bend for both moves, and the second finds nothing left to do.
    Drawn();
    Drawn();
    EXPECT_EQ(lattice->DeformCount(), start + 1) << "two moves, one bend";
    const uint64_t version = Drawn().Version();
    // Setting a point to where it already is does not count as a move, so the next draw keeps the
    // version.
    lattice->SetPoint(13, lattice->GetPoint(13));
    EXPECT_EQ(Drawn().Version(), version);
}

}  // namespace
}  // namespace mf
