// The spotlight of each step before the tree: where its hole sits, how the hole fades in, and the
// gesture the hand shows. Every hole is placed anew each frame, so it stays on its object while the
// camera moves.
#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "input/input_manager.h"
#include "land/unlockable_tile.h"
#include "math/math_u_canvas.h"
#include "math/math_u_interpolation.h"
#include "math/scalar_math.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "tutorial/tutorial_manager.h"

namespace mf {
namespace {

// The hand stops this far below the spawn button's middle, pointing up at it.
constexpr float kHandBelowSpawnButton = 175.5f;
constexpr float kDimmedAlpha = 0.75f;
constexpr float kStepPause = 1.25f;

}  // namespace

void TutorialManager::TrackObject(UiImage& hole, Vector3 worldPosition) const {
    const Camera* camera = Camera::Main(GetScene());
    UiRect* rect = hole.Rect();
    if (!camera || !canvasTransform || !rect) return;
    const Vector3 onCanvas = MathU::WorldToCanvasPosition(*canvasTransform, *camera, worldPosition);
    rect->SetAnchoredPosition({onCanvas.x, onCanvas.y});
}

// The screen darkens over 0.35 s while the hand glides to the button; then the hand presses it,
// dipping to 0.825 of its size and back every 0.7 s, until the button is tapped.
Routine TutorialManager::SpawnButtonTutorialRoutine() {
    constexpr float d = 0.35f;
    const Vector3 start = HandPosition();
    const Vector3 button = spawnButton ? spawnButton->Object().Position() : start;
    const Vector3 target = button - CanvasUp(kHandBelowSpawnButton);
    Show(buttonBlackBG, true);
    float t = 0;
    while (t < d) {
        if (UiImage* background = buttonBlackBG.Get()) background->SetAlpha(MathU::LerpClamped(0, kDimmedAlpha, t / d));
        SetHandPosition(Vector3::Slerp(start, target, t / d));
        t += Time().SmoothedDeltaTime();
        co_await NextFrame{};
    }
    if (UiImage* background = buttonBlackBG.Get()) background->SetAlpha(kDimmedAlpha);
    SetHandPosition(target);
    t = 0;
    const Vector3 size = handImage ? handImage->Object().LocalScale() : Vector3::One();
    for (;;) {
        if (handImage) handImage->Object().SetLocalScale(Vector3::Slerp(size, size * 0.5f, PingPong(t, d)));
        t += Time().SmoothedDeltaTime();
        co_await NextFrame{};
    }
}

// The hole fades in over the box and follows it down the pipe; the hand closes in on it, faster as
// time goes on.
Routine TutorialManager::BoxPopTutorialRoutine() {
    constexpr float d = 0.45f;
    Show(boxHoleImage, true);
    float t = 0;
    while (AnimalBoxContainer* box = container.Get()) {
        UiImage* hole = boxHoleImage.Get();
        if (!hole) break;
        // Once the merge step has started, the hand is its.
        if (step_ == TutorialStep::BoxPop) SetHandPosition(Vector3::Slerp(HandPosition(), HolePosition(*hole), t));
        hole->SetAlpha(MathU::LerpClamped(0, kDimmedAlpha, t / d));
        TrackObject(*hole, box->Object().Position());
        if (t < d) t += Time().SmoothedDeltaTime();
        co_await NextFrame{};
    }
    // The box went without being opened: there is nothing left to point at.
    Show(boxHoleImage, false);
    if (step_ == TutorialStep::BoxPop) HideHand();
}

// A hole on each of the first two animals; the hand sweeps from the first to the second in 0.45 s
// and back, until either has gone (merged), then the land step follows.
Routine TutorialManager::MergeTutorialRoutine() {
    constexpr float d = 0.45f;
    Show(animalHoleImageOne, true);
    Show(animalHoleImageTwo, true);
    Show(handImage, true);
    float t = 0;
    for (;;) {
        MergeAnimal* one = animalOne.Get();
        MergeAnimal* two = animalTwo.Get();
        UiImage* holeOne = animalHoleImageOne.Get();
        UiImage* holeTwo = animalHoleImageTwo.Get();
        if (!one || !two || !holeOne || !holeTwo) break;
        TrackObject(*holeOne, one->Object().Position());
        TrackObject(*holeTwo, two->Object().Position());
        SetHandPosition(Vector3::Slerp(HolePosition(*holeOne), HolePosition(*holeTwo), PingPong(t / d, 1)));
        t += Time().SmoothedDeltaTime();
        co_await NextFrame{};
    }
    Show(animalHoleImageOne, false);
    Show(animalHoleImageTwo, false);
    HideHand();
    EndStep(TutorialStep::Merge);
    co_await WaitSeconds(kStepPause);
    ToggleLandTutorial();
}

// The camera turns to the land piece; the hand settles on it and presses down over 0.45 s, holds,
// and springs back every 1.8 s, until the piece is built. A piece already paid ends the step at
// once, as does a farm without one.
Routine TutorialManager::LandTutorialRoutine() {
    constexpr float d = 0.45f;
    if (InputManager* input = InputManager::Active.Get()) input->SetCamPosition(LandUnlockTargetSpot);
    if (UnlockableTile* piece = tile.Get()) {
        piece->OnTileUnlocked.Add(this, &TutorialManager::CompleteLandBuildTutorial);
        listensForUnlock_ = true;
    }
    Show(unlockHoleImage, true);
    Show(handImage, true);
    float t = 0;
    const Vector3 size = handImage ? handImage->Object().LocalScale() : Vector3::One();
    const Vector3 pressed = size * 0.5f;
    for (;;) {
        const UnlockableTile* piece = tile.Get();
        UiImage* hole = unlockHoleImage.Get();
        if (!piece || piece->isUnlocked || !hole) break;
        TrackObject(*hole, piece->Object().Position());
        SetHandPosition(Vector3::Slerp(HandPosition(), HolePosition(*hole), t / d));
        t += Time().SmoothedDeltaTime();
        if (handImage) handImage->Object().SetLocalScale(Vector3::Slerp(size, pressed, t / d));
        if (t > d + 1.35f) t = 0;
        co_await NextFrame{};
    }
    CompleteLandBuildTutorial();
    // The press may have stopped half way; the next steps show the hand at its own size.
    if (handImage) handImage->Object().SetLocalScale(size);
    EndStep(TutorialStep::LandBuild);
    co_await WaitSeconds(kStepPause);
    ToggleTreePluckTutorial();
}

}  // namespace mf
