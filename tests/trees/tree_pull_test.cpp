// Pulling a tree of the default farm with a scripted finger: the stretch through the lattice, the
// spring-back of a tree let go early, the pluck at the top of the pull and the way home.
#include <cmath>

#include "platform/renderers.h"
#include "presentation/vibration_manager.h"
#include "trees_farm.h"

namespace mf::test {
namespace {

using TreePullTest = TreesFarmTest;

// A point of the lattice's lowest layer; its height serves as the bottom of the tree.
constexpr int kBottomCorner = DeformationLattice::IndexOf(0, 0, 0);

TEST_F(TreePullTest, AHeldPullStretchesTheTreeUpToTheHandleAndThinsItEvenly) {
    TreeStretch& tree = Tree();
    const DeformationLattice& lattice = Lattice(tree);
    // Measured before the pull, because `lattice` is a reference and later reads see the stretched
    // shape.
    const float restHeight = lattice.GetPoint(16).y - lattice.GetPoint(10).y;
    // Up and to the right, then the finger holds still until the lattice settles on the handle.
    const Vector2 at = Pull(tree, 10, {3, kPullStep});
    // The move is repeated at the same spot to keep the touch held while the lattice eases towards
    // the handle. The exact checks below only hold once it has settled.
    for (int i = 0; i < 40; ++i) {
        FingerMove(at);
        RunFrames(1);
    }
    ASSERT_FALSE(tree.isPlucked);
    const Vector3 handle = tree.currentObjectTracker->LocalPosition();
    EXPECT_GT(handle.y, tree.startPos.y);
    EXPECT_LT(handle.x, 0) << "a finger moving right moves the handle towards local -x";
    EXPECT_FLOAT_EQ(handle.z, 0.5f * handle.x);

    const float D = tree.curMinMaxDistance;
    const float bottom = lattice.GetPoint(kBottomCorner).y;
    // The middle layer sits at bottom + D and the top at handle - D. With the middle halfway, the
    // top is also at bottom + 2D, so handle - bottom = 3D. A bottom at 0 and a handle at 3 give D
    // = 1, the middle at 1 and the top at 2.
    EXPECT_NEAR(D, (handle.y - bottom) / 3, 1e-3f) << "a still handle: top = handle - D and D = half the height";
    EXPECT_GT(2 * D, restHeight);
    // The expected half width at this stretch. Outer columns should stand at -W and W, while the
    // centre column keeps its rest position.
    const float W = TreeStretch::HalfWidthAt(D * tree.offset);
    for (int ix = 0; ix < 3; ++ix)
        for (int iz = 0; iz < 3; ++iz) {
            SCOPED_TRACE(testing::Message() << "column " << ix << ", " << iz);
            const Vector3 rest = lattice.RestPoint(DeformationLattice::IndexOf(ix, 0, iz));
            EXPECT_EQ(lattice.GetPoint(DeformationLattice::IndexOf(ix, 0, iz)), rest) << "the bottom never moves";
            const Vector3 middle = lattice.GetPoint(DeformationLattice::IndexOf(ix, 1, iz));
            const Vector3 top = lattice.GetPoint(DeformationLattice::IndexOf(ix, 2, iz));
            const float x = ix == 1 ? rest.x : (ix == 0 ? -W : W);
            const float z = iz == 1 ? rest.z : (iz == 0 ? -W : W);
            EXPECT_NEAR(middle.x, x, 1e-5f);
            EXPECT_NEAR(middle.z, z, 1e-5f);
            EXPECT_NEAR(middle.y, bottom + D, 1e-5f);
            // Only the top layer follows the handle sideways; the middle one widens or narrows in
            // place.
            EXPECT_NEAR(top.x, x + handle.x, 1e-5f);
            EXPECT_NEAR(top.z, z + handle.z, 1e-5f);
            EXPECT_NEAR(top.y, handle.y - D, 1e-3f);
        }
    // Compares the width now with the width at the starting distance, using the same function and
    // offset for both.
    EXPECT_LT(W, TreeStretch::HalfWidthAt(tree.startingDistance * tree.offset)) << "stretched means thinner";
    EXPECT_GT(haptics().CountOf(HapticKind::LightImpact), 0u);
    FingerUp();
}

TEST_F(TreePullTest, TicksComeFasterTheFurtherTheTreeIsStretched) {
    TreeStretch& tree = Tree();
    farm().vibration->rumbleInterval = 0;  // every request felt, so the count shows the tree's pace
    // Held still a second at a small stretch, then a second near the top.
    auto ticksHeldAt = [&](int steps) {
        const Vector2 at = Pull(tree, steps);
        // Lets the stretch settle, after which the count is cleared, so ticks from the pull itself
        // do not mix with those of the one second held still.
        RunFrames(20);
        haptics().Clear();
        for (int i = 0; i < 60; ++i) {
            FingerMove(at);
            RunFrames(1);
        }
        const size_t ticks = haptics().CountOf(HapticKind::LightImpact);
        Release();
        // Gives the spring-back time to finish, so the next measurement starts from a tree at
        // rest.
        RunSeconds(1);
        return ticks;
    };
    // Declarators are initialised from left to right, so the small pull runs first. The larger one
    // has to stay short of the pluck, which the assertion below confirms.
    const size_t small = ticksHeldAt(3), large = ticksHeldAt(18);
    ASSERT_FALSE(tree.isPlucked);
    EXPECT_GT(large, small);
}

TEST_F(TreePullTest, ALetGoBeforeTheTopSpringsBackToTheRestShape) {
    TreeStretch& tree = Tree();
    int resets = 0;
    tree.OnTreeReseted.Add(this, std::function<void()>([&resets] { ++resets; }));
    const Vector3 home = tree.Object().Position();
    Pull(tree, 12);
    ASSERT_FALSE(tree.isPlucked);
    Release();
    EXPECT_EQ(resets, 1);
    // The tree refuses a new pull during the spring-back, although the reset event has already
    // fired.
    EXPECT_FALSE(tree.canPull) << "the spring-back runs";
    RunSeconds(0.5f);
    EXPECT_TRUE(tree.canPull);
    EXPECT_EQ(tree.currentObjectTracker->LocalPosition(), tree.startPos);
    EXPECT_FLOAT_EQ(tree.curMinMaxDistance, tree.startingDistance);
    EXPECT_EQ(tree.Object().Position(), home);
    // The lattice keeps the last step of the bounce, a hair short of the rest shape.
    const DeformationLattice& lattice = Lattice(tree);
    // The handle and the tree's position are compared exactly above; only the lattice points get a
    // tolerance, 0.03 units each.
    for (const auto& [index, stored] : tree.originalTopVertexPos)
        EXPECT_NEAR(Vector3::Distance(lattice.GetPoint(index), stored), 0, 0.03f) << "point " << index;
    EXPECT_FALSE(farm().input->isHoldingTree);
}

TEST_F(TreePullTest, OnlyHeightPlucksNotASidewaysPull) {
    TreeStretch& tree = Tree();
    // Sixty full steps sideways with a single pixel of rise in each, so the handle runs into its
    // sideways limit while hardly gaining height.
    Pull(tree, 60, {kPullStep, 1});
    EXPECT_FALSE(tree.isPlucked);
    // The handle moves towards negative x when the finger goes right, hence the absolute value.
    EXPECT_FLOAT_EQ(std::fabs(tree.currentObjectTracker->LocalPosition().x), TreeStretch::kMaxSideways);
    Release();
}

TEST_F(TreePullTest, APullToTheTopPlucksTheTreeIntoTheHandOutlined) {
    TreeStretch& tree = Tree();
    // The tree and the input manager each raise their own event, and each must fire exactly once
    // for one pluck.
    int plucked = 0, pickedUp = 0;
    tree.OnTreePlucked.Add(this, std::function<void()>([&plucked] { ++plucked; }));
    farm().input->OnTreePickedUp.Add(this, std::function<void()>([&pickedUp] { ++pickedUp; }));
    const Vector3 home = tree.Object().Position();
    PullUntilPlucked(tree);
    ASSERT_TRUE(tree.isPlucked);
    EXPECT_EQ(plucked, 1);
    EXPECT_EQ(pickedUp, 1);
    EXPECT_TRUE(farm().input->isHoldingTree);
    EXPECT_GT(Vector3::Distance(tree.Object().Position(), home), 0.5f) << "it jumps under the finger";
    EXPECT_EQ(tree.rend->SharedMaterials()[0], tree.outlineMats[0]);
    // Carried: it rides the plane and pulses between its size and an eighth more.
    RunFrames(10);
    FingerMove(Aim(tree) + Vector2{-40, -30});
    RunFrames(1);
    // The ratio to the starting size must lie between 1 and 1.125 wherever in the pulse this frame
    // falls; the small margins absorb float rounding.
    const float scale = tree.Object().LocalScale().y / tree.startSize.y;
    EXPECT_GE(scale, 1.0f - 1e-5f);
    EXPECT_LE(scale, 1.125f + 1e-5f);
    Release();
}

TEST_F(TreePullTest, ACarriedTreeLetGoAwayFromTheShredderGoesHome) {
    TreeStretch& tree = Tree();
    const Vector3 home = tree.Object().Position();
    const Quaternion rotation = tree.Object().Rotation();
    const double wood = Wood();
    const Vector2 at = PullUntilPlucked(tree);
    CarryTo(at, Aim(Tree(1)));
    Release();
    // The position, rotation, size and material are checked straight after the release, with exact
    // equality: the tree is put back at once and does not glide home.
    EXPECT_FALSE(tree.isPlucked);
    EXPECT_TRUE(tree.Object().ActiveSelf());
    EXPECT_EQ(tree.Object().Position(), home);
    EXPECT_EQ(tree.Object().Rotation(), rotation);
    EXPECT_EQ(tree.Object().LocalScale(), tree.startSize);
    EXPECT_EQ(tree.rend->SharedMaterials()[0], tree.defMats[0]);
    EXPECT_FALSE(farm().input->isHoldingTree);
    // Leaves time for a payment to show up, so an unchanged balance means the drop was not taken
    // for shredding.
    RunSeconds(2);
    EXPECT_EQ(Wood(), wood);
    EXPECT_TRUE(tree.canPull);
}

}  // namespace
}  // namespace mf::test
