// The autoplayer's trees: the same touch path a person's finger takes, a swipe up the tree until it
// comes loose, a carry to the shredder and a release over it.
#include <vector>

#include "app/autoplayer.h"
#include "platform/game_world.h"
#include "platform/scene.h"
#include "platform/touch.h"
#include "trees/shreder_manager.h"
#include "trees/tree_stretch.h"

namespace mf::app {
namespace {
// A steady swipe: 20 scaled units a frame brings a tree to the top in about twenty frames.
constexpr float kPullScaledPerFrame = 20;
// A pull that has not plucked the tree by then (the finger slid off the screen) is given up.
constexpr int kMostPullFrames = 90;
constexpr int kCarryFrames = 24;

bool CanBePulled(const TreeStretch& tree) {
    return tree.hasInitialized && tree.canPull && !tree.isPlucked && tree.IsActiveAndEnabled();
}
}  // namespace

bool Autoplayer::StartTreePull() {
    for (TreeStretch* tree : treeSearch_.Find(world_.GetScene())) {
        if (!CanBePulled(*tree) || !TouchPointOn(tree->Object(), fromPixel_)) continue;
        tree_ = Handle<TreeStretch>(tree);
        pluckedFrame_ = -1;
        toPixel_ = fromPixel_;
        Begin(Gesture::TreePull);
        return true;
    }
    return false;
}

bool Autoplayer::ShredderDropPoint(Vector2& screen) const {
    const ShrederManager* shredder = ShrederManager::Active.Get();
    const SceneObject* mount = shredder ? shredder->Object().Parent() : nullptr;
    // Where the shredder stands once it is in view, whether or not it has finished sliding in.
    return mount && ScreenPointOf(mount->TransformPoint(shredder->startPos + Vector3{0, -0.3f, 0}), screen);
}

void Autoplayer::ContinueTreePull() {
    ++gestureFrame_;
    TouchInput& touch = world_.Touch();
    TreeStretch* tree = tree_.Get();
    const auto finish = [&](Vector2 at, bool shredded) {
        touch.Release(0, at);
        gesture_ = Gesture::None;
        trees_ += shredded ? 1 : 0;
    };
    if (!tree) return finish(toPixel_, false);
    if (!tree->isPlucked) {
        if (gestureFrame_ > kMostPullFrames) return finish(toPixel_, false);
        toPixel_.y += kPullScaledPerFrame / ScaledUnitsPerPixel(world_.GetScene().Screen());
        touch.MoveTo(0, toPixel_);
        return;
    }
    if (pluckedFrame_ < 0) {
        pluckedFrame_ = gestureFrame_;
        fromPixel_ = toPixel_;
    }
    Vector2 drop;
    if (!ShredderDropPoint(drop)) return finish(toPixel_, false);
    const int carried = gestureFrame_ - pluckedFrame_;
    toPixel_ = Vector2::Lerp(fromPixel_, drop, static_cast<float>(carried) / kCarryFrames);
    if (carried < kCarryFrames) {
        touch.MoveTo(0, toPixel_);
        return;
    }
    finish(drop, true);
}

}  // namespace mf::app
