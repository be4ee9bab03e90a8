#pragma once
// The default farm with a finger that pulls trees: aims at a tree on the starting tree tile, drags
// it upwards a few pixels a frame, carries it and lets go where the test says.
#include <vector>

#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "farm/farm_fixture.h"
#include "input/input_manager.h"
#include "platform/deformation_lattice.h"
#include "trees/shreder_manager.h"
#include "trees/tree_stretch.h"

namespace mf::test {

class TreesFarmTest : public FarmTest {
protected:
    static constexpr size_t kStartingTreeTile = 1;
    // A finger step upwards, in pixels of the 540 × 960 test screen.
    static constexpr float kPullStep = 10;

    void SetUp() override {
        Build();
        RunFrames(2);
    }

    Tile& TreeTile() { return *farm().land.tiles[kStartingTreeTile]; }
    TreeStretch& Tree(size_t i = 0) { return *TreeTile().treeDictionaries[i].first.Get(); }
    DeformationLattice& Lattice(TreeStretch& tree) { return *tree.modifier.Get(); }
    ShrederManager& Shredder() { return *farm().shredder; }
    double Wood() {
        return static_cast<double>(farm().inventory->GetResource(ResourceType::Wood)->CurrentResourceCount());
    }

    Vector2 Aim(const TreeStretch& tree) { return ScreenPointOf(tree.Object().Position() + Vector3{0, 0.6f, 0}); }
    // The middle of the shredder where it stands in view (it may still be sliding in).
    Vector2 ShredderPoint() {
        return ScreenPointOf(
            farm().cameraRig.shredderModel->TransformPoint(Shredder().startPos + Vector3{0, -0.3f, 0}));
    }

    // Puts the finger on the tree and drags it up `steps` frames; returns where the finger is.
    Vector2 Pull(TreeStretch& tree, int steps, Vector2 step = {0, kPullStep}) {
        Vector2 at = Aim(tree);
        FingerDown(at);
        RunFrames(1);
        for (int i = 0; i < steps; ++i) {
            at += step;
            FingerMove(at);
            RunFrames(1);
        }
        return at;
    }
    // Pulls until the tree is plucked (or gives up after two seconds of pulling).
    Vector2 PullUntilPlucked(TreeStretch& tree) {
        Vector2 at = Pull(tree, 0);
        for (int i = 0; i < 120 && !tree.isPlucked; ++i) {
            at.y += kPullStep;
            FingerMove(at);
            RunFrames(1);
        }
        return at;
    }
    // Carries the plucked tree to `to` over a dozen frames.
    void CarryTo(Vector2 from, Vector2 to) {
        for (int i = 1; i <= 12; ++i) {
            FingerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 12));
            RunFrames(1);
        }
    }
    void Release() {
        FingerUp();
        RunFrames(1);
    }
    void ShredTree(TreeStretch& tree) {
        const Vector2 at = PullUntilPlucked(tree);
        CarryTo(at, ShredderPoint());
        Release();
    }
};

}  // namespace mf::test
