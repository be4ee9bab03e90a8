// The last two steps: pull a tree until it comes free, then drop it into the shredder. A tree that
// springs back on the way brings back the pulling step.
#include "platform/debug_log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "trees/tree_stretch.h"
#include "tutorial/tutorial_manager.h"

namespace mf {
namespace {

// Shown alone, the tree's hole dims the screen as much as the first step; with the shredder's hole
// beside it, each dims less, so the two dimmings laid over each other stay near that.
constexpr float kTreeOnlyDimAlpha = 0.75f;
constexpr float kTreeAndShredderDimAlpha = 0.3f;
// How far the hand swipes up from the tree, and how far above the shredder its drag ends.
constexpr float kPullSwipe = 450;
constexpr float kAboveShredder = 255;

}  // namespace

void TutorialManager::ToggleTreePluckTutorial() {
    step_ = TutorialStep::TreePluck;
    Show(shredderHoleImage, false);
    Show(treeHoleImage, false);
    HideHand();
    TreeStretch* stretch = tree.Get();
    if (!stretch) {
        FinishWithoutTree();
        return;
    }
    if (!listensForPluck_) stretch->OnTreePlucked.Add(this, &TutorialManager::CompleteTreeTutorial);
    listensForPluck_ = true;
    if (listensForReset_) stretch->OnTreeReseted.Remove(this, &TutorialManager::ToggleTreePluckTutorial);
    listensForReset_ = false;
    StopRoutine(shrederRoutine);
    StartRoutine(TreeTutorialRoutine());
}

void TutorialManager::CompleteTreeTutorial() {
    HideHand();
    Show(treeHoleImage, false);
    if (TreeStretch* stretch = tree.Get()) stretch->OnTreePlucked.Remove(this, &TutorialManager::CompleteTreeTutorial);
    listensForPluck_ = false;
    EndStep(TutorialStep::TreePluck);
    ToggleShredderTutorial();
}

void TutorialManager::ToggleShredderTutorial() {
    step_ = TutorialStep::Shredder;
    TreeStretch* stretch = tree.Get();
    if (!stretch) {
        FinishWithoutTree();
        return;
    }
    if (!listensForShredder_) stretch->OnSentToShredder.Add(this, &TutorialManager::CompleteShredderTutorial);
    listensForShredder_ = true;
    shrederRoutine = StartRoutine(ShredderTutorialRoutine());
}

void TutorialManager::CompleteShredderTutorial() {
    UnsubscribeTreeHooks();
    Show(shredderHoleImage, false);
    Show(treeHoleImage, false);
    HideHand();
    StopAllRoutines();
    EndStep(TutorialStep::Shredder);
    step_ = TutorialStep::Done;
    Log().Write("complete");
}

// Without a tree the last two steps have nothing to show; the tutorial ends there.
void TutorialManager::FinishWithoutTree() {
    UnsubscribeTreeHooks();
    Show(shredderHoleImage, false);
    Show(treeHoleImage, false);
    HideHand();
    StopAllRoutines();
    step_ = TutorialStep::Done;
}

void TutorialManager::UnsubscribeTreeHooks() {
    if (TreeStretch* stretch = tree.Get()) {
        if (listensForPluck_) stretch->OnTreePlucked.Remove(this, &TutorialManager::CompleteTreeTutorial);
        if (listensForShredder_) stretch->OnSentToShredder.Remove(this, &TutorialManager::CompleteShredderTutorial);
        if (listensForReset_) stretch->OnTreeReseted.Remove(this, &TutorialManager::ToggleTreePluckTutorial);
    }
    listensForPluck_ = listensForShredder_ = listensForReset_ = false;
}

void TutorialManager::SetDimming(float alpha) {
    UiImage* treeDim = treeHoleImage ? DimmingImageOf(*treeHoleImage) : nullptr;
    if (!treeDim) return;
    Color color = treeDim->color;
    color.a = alpha;
    treeDim->color = color;
    if (UiImage* shredderDim = shredderHoleImage ? DimmingImageOf(*shredderHoleImage) : nullptr)
        shredderDim->color = color;
}

// The hand swipes upwards from the tree over 0.45 s, rests 0.25 s at the top and starts again,
// until the tree comes free.
Routine TutorialManager::TreeTutorialRoutine() {
    constexpr float d = 0.45f;
    Show(treeHoleImage, true);
    Show(handImage, true);
    SetDimming(kTreeOnlyDimAlpha);
    float t = 0;
    // Already in the player's hand when the step began: its pluck is not coming again.
    if (const TreeStretch* stretch = tree.Get(); stretch && stretch->isPlucked) {
        CompleteTreeTutorial();
        co_return;
    }
    for (;;) {
        const TreeStretch* stretch = tree.Get();
        UiImage* hole = treeHoleImage.Get();
        if (!stretch || !hole) {
            FinishWithoutTree();
            co_return;
        }
        if (stretch->isPlucked) co_return;
        // A tree shredded before its step is away until its tile regrows it: nothing to point at
        // meanwhile, so nothing is dimmed.
        const bool present = stretch->Object().ActiveInHierarchy();
        Show(treeHoleImage, present);
        Show(handImage, present);
        if (!present) {
            co_await NextFrame{};
            continue;
        }
        TrackObject(*hole, stretch->Object().Position());
        const Vector3 from = HolePosition(*hole);
        SetHandPosition(Vector3::Slerp(from, from + CanvasUp(kPullSwipe), t / d));
        t += Time().SmoothedDeltaTime();
        if (t > d + 0.25f) t = 0;
        co_await NextFrame{};
    }
}

// A hole on the carried tree and one on the shredder; the hand drags from the one to just above the
// other every 0.7 s, until the tree goes in (or springs back, which brings back the pulling step).
Routine TutorialManager::ShredderTutorialRoutine() {
    constexpr float d = 0.45f;
    Show(treeHoleImage, true);
    if (TreeStretch* stretch = tree.Get(); stretch && !listensForReset_) {
        stretch->OnTreeReseted.Add(this, &TutorialManager::ToggleTreePluckTutorial);
        listensForReset_ = true;
    }
    SetDimming(kTreeAndShredderDimAlpha);
    Show(handImage, true);
    Show(shredderHoleImage, true);
    float t = 0;
    for (;;) {
        const TreeStretch* stretch = tree.Get();
        UiImage* treeHole = treeHoleImage.Get();
        UiImage* shredderHole = shredderHoleImage.Get();
        if (!stretch || !treeHole || !shredderHole) {
            FinishWithoutTree();
            co_return;
        }
        TrackObject(*treeHole, stretch->Object().Position());
        if (const SceneObject* shredder = shredderTransform.Get()) TrackObject(*shredderHole, shredder->Position());
        SetHandPosition(
            Vector3::Slerp(HolePosition(*treeHole), HolePosition(*shredderHole) + CanvasUp(kAboveShredder), t / d));
        t += Time().SmoothedDeltaTime();
        if (t > d + 0.25f) t = 0;
        co_await NextFrame{};
    }
}

}  // namespace mf
