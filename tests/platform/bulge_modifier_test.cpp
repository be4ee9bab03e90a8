/*
 * Checks a modifier that pushes a mesh's vertices away from the axis around a movable centre, with
 * a strength that fades to nothing at extent. The modifier gives the renderer its own copy to draw
 * and works out each result from the untouched source mesh. Tests write amount and offset straight
 * into the component, then either call Apply or draw. MeshToDraw brings the copy up to date when
 * it is asked for, so a scene frame alone leaves the vertices as they were.
 */
#include "platform/bulge_modifier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/voxel_mesh.h"

namespace mf {
namespace {

// A pipe 4 units tall (y from -2 to 2, centred on the origin) with a ring boundary every 0.25.
class BulgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        VoxelMeshBuilder tube;
        tube.AddBlockyTube({0, -2, 0}, 0.5f, 0.1f, 4.0f, Color::Hex(0x6BB3E0), 16);
        pipeMesh = tube.BuildShared("pipe");
        pipe = &scene.CreateObject("pipe");
        renderer = &pipe->AddComponent<MeshRenderer>(pipeMesh, MakeToonMaterial("pipe"));
        // Added after the MeshRenderer because it takes over that renderer's mesh; from here on
        // renderer->mesh is the modifier's copy, and pipeMesh is still the source.
        bulge = &pipe->AddComponent<BulgeModifier>();
        bulge->extent = 0.5f;
    }

    // Distance from the pipe's axis of vertex i, before and after.
    float RadiusBefore(size_t i) const { return Radial(pipeMesh->Positions()[i]); }
    // The copy keeps the source's vertex order, so the same i names the same vertex before and
    // after.
    float RadiusAfter(size_t i) const { return Radial(bulge->Deformed()->Positions()[i]); }
    static float Radial(Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }
    // A frame the window draws: the renderer asks for the mesh it is about to draw.
    void DrawnFrame() {
        scene.Frame(0.02f);
        renderer->MeshToDraw();
    }

    Scene scene;
    std::shared_ptr<Mesh> pipeMesh;
    SceneObject* pipe = nullptr;
    MeshRenderer* renderer = nullptr;
    BulgeModifier* bulge = nullptr;
};

TEST_F(BulgeTest, TakesTheRenderersMeshAndDrawsItsOwnCopy) {
    ASSERT_NE(bulge->Deformed(), nullptr);
    EXPECT_EQ(renderer->mesh, bulge->Deformed());
    EXPECT_NE(bulge->Deformed(), pipeMesh);
    EXPECT_EQ(bulge->Deformed()->Positions(), pipeMesh->Positions());
}

TEST_F(BulgeTest, SwellsVerticesNearTheCentreAndLeavesFarOnesAlone) {
    // A copy, not a reference, so the last check can tell whether the source changed during the
    // draw.
    const std::vector<Vector3> original = pipeMesh->Positions();
    bulge->amount = {0.5f, 0, 0.5f};
    bulge->offset = {0, -0.5f, 0};  // centre at y = -0.5
    DrawnFrame();

    int swollen = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        const float y = original[i].y;
        const float d = std::fabs(y + 0.5f);
        const float before = RadiusBefore(i), after = RadiusAfter(i);
        EXPECT_FLOAT_EQ(bulge->Deformed()->Positions()[i].y, y) << "the swell never moves along the axis";
        // The edge counts as outside: a ring at y = -1 is exactly 0.5 from the centre and must
        // keep its radius.
        if (d >= 0.5f) {
            EXPECT_FLOAT_EQ(after, before) << "vertex at y " << y << " is outside the swell";
        } else {
            EXPECT_GT(after, before) << "vertex at y " << y;
            ++swollen;
        }
        if (d < 1e-4f) {
            // At the centre the strength is 1, so the radius is scaled by 1 + 0.5 = 1.5.
            EXPECT_NEAR(after, before * 1.5f, 1e-4f) << "full amount at the centre";
        }
    }
    EXPECT_GT(swollen, 0);
    // The strength falls off with distance: a ring at 0.25 swells less than the centre ring.
    float atCentre = 0, atQuarter = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        const float gain = RadiusAfter(i) / RadiusBefore(i);
        // Many vertices share a ring, so the largest gain stands for the ring.
        if (std::fabs(original[i].y + 0.5f) < 1e-4f) atCentre = std::fmax(atCentre, gain);
        if (std::fabs(original[i].y + 0.25f) < 1e-4f) atQuarter = std::fmax(atQuarter, gain);
    }
    EXPECT_GT(atCentre, atQuarter);
    EXPECT_GT(atQuarter, 1.0f);
    EXPECT_EQ(pipeMesh->Positions(), original) << "the source mesh is never touched";
}

TEST_F(BulgeTest, PerAxisAmountsAndTheOffsetMoveTheSwell) {
    bulge->amount = {1, 0, 0};
    bulge->offset = {0, 1, 0};
    // Bends the copy directly, without going through the renderer.
    bulge->Apply();
    for (size_t i = 0; i < pipeMesh->VertexCount(); ++i) {
        const Vector3 before = pipeMesh->Positions()[i], after = bulge->Deformed()->Positions()[i];
        EXPECT_FLOAT_EQ(after.z, before.z) << "no amount along z";
        if (std::fabs(before.y - 1) < 1e-4f) {
            // An amount of 1 at full strength doubles x, as 1 + 1 = 2.
            EXPECT_NEAR(after.x, before.x * 2, 1e-4f);
        }
        // The centre is at y = 1 and the reach is 0.5, so the swell ends at y = 0.5. The small
        // margin keeps the ring on that edge out of the exact comparison, where rounding could
        // matter.
        if (before.y < 0.5f - 1e-4f) {
            EXPECT_EQ(after, before) << "below the moved swell";
        }
    }
}

TEST_F(BulgeTest, RewritesOnlyWhenSomethingChanged) {
    bulge->amount = {0.3f, 0, 0.3f};
    DrawnFrame();
    const uint64_t version = bulge->Deformed()->Version();
    DrawnFrame();
    EXPECT_EQ(bulge->Deformed()->Version(), version);
    EXPECT_TRUE(bulge->IsUpToDate());

    // A plain field write, with no call to announce it: the modifier has to notice by itself that
    // its settings differ from those last applied.
    bulge->offset.y = -0.25f;
    EXPECT_FALSE(bulge->IsUpToDate());
    DrawnFrame();
    EXPECT_GT(bulge->Deformed()->Version(), version);

    // Back to rest: the mesh matches the source again.
    bulge->amount = {};
    DrawnFrame();
    EXPECT_EQ(bulge->Deformed()->Positions(), pipeMesh->Positions());
}

TEST_F(BulgeTest, AFrameNobodyDrawsLeavesTheMeshAlone) {
    bulge->amount = {0.4f, 0, 0.4f};
    const uint64_t version = bulge->Deformed()->Version();
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    EXPECT_EQ(bulge->Deformed()->Version(), version) << "a headless run pays nothing for the swell";
    EXPECT_FALSE(bulge->IsUpToDate());
    // Asking for the mesh is what triggers the pending rewrite, and the result is the modifier's
    // copy itself, compared by address.
    EXPECT_EQ(&renderer->MeshToDraw(), bulge->Deformed().get());
    EXPECT_GT(bulge->Deformed()->Version(), version) << "drawing brings it up to date";
    EXPECT_TRUE(bulge->IsUpToDate());
}

TEST_F(BulgeTest, NormalsFollowTheSwollenFaces) {
    bulge->amount = {0.6f, 0, 0.6f};
    bulge->Apply();
    const Mesh& m = *bulge->Deformed();
    // Three indices make a triangle, and the cross product of two of its edges gives the true
    // direction of the bent face. A dot product above 0.9 allows the stored normal to be about 26
    // degrees off.
    for (size_t t = 0; t < m.IndexCount(); t += 3) {
        const Vector3 a = m.Positions()[m.Indices()[t]], b = m.Positions()[m.Indices()[t + 1]],
                      c = m.Positions()[m.Indices()[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a).Normalized();
        // A normalized vector has squared length near 1 and a degenerate one near 0, so 0.5
        // separates them.
        if (face.SqrMagnitude() < 0.5f) continue;  // a face squashed to nothing has no direction
        EXPECT_GT(Vector3::Dot(face, m.Normals()[m.Indices()[t]]), 0.9f);
    }
}

}  // namespace
}  // namespace mf
