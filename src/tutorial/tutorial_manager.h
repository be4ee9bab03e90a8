#pragma once
// Leads a new player through the first actions of the game, one step at a time: press the spawn
// button, pop the first box, merge the first two animals, build the first land piece, pluck a tree
// and drop it into the shredder. Each step marks the thing to touch with a hole in a dimmed screen
// and moves a hand over it to show the gesture.
//
// It runs only while the saved flag says the game has never been paused or closed; the first pause
// or quit sets the flag, so every later launch skips the tutorial, finished or not. It also owns the
// start of the spawn timer: on a first launch no box drops until the spawn button has been pressed.
//
// A step whose object goes away (the box gone, the animals merged by hand, the land already paid,
// the tree missing) never leaves a hole or the hand on the screen: the step is put away and the
// tutorial moves on, so no player is ever left behind a dimmed screen.
#include <array>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

class AnimalBoxContainer;
class MergeAnimal;
class SceneObject;
class TreeStretch;
class UiButton;
class UiImage;
class UiRect;
class UnlockableTile;

// Where the tutorial stands. Steps 2 and 3 both listen from the start, so a second animal may start
// the merge step while the box step still shows; this is the step started last.
enum class TutorialStep { Off, SpawnButton, BoxPop, Merge, LandBuild, TreePluck, Shredder, Done };

class TutorialManager : public Component {
public:
    static inline Handle<TutorialManager> Active;
    static constexpr int kStepCount = 6;

    // Editor-set references: the HUD canvas the holes are placed on, the images of the steps, and
    // the things they point at.
    Handle<UiRect> canvasTransform;
    Handle<UiImage> buttonBlackBG;
    Handle<UiImage> handImage;
    Handle<UiImage> boxHoleImage;
    Handle<UiImage> animalHoleImageOne;
    Handle<UiImage> animalHoleImageTwo;
    Handle<UiImage> unlockHoleImage;
    Handle<UiImage> treeHoleImage;
    Handle<UiImage> shredderHoleImage;
    Handle<UiButton> spawnButton;
    Vector3 LandUnlockTargetSpot;  // where the camera looks for the box and land steps
    Handle<UnlockableTile> tile;
    Handle<TreeStretch> tree;
    Handle<SceneObject> shredderTransform;

    // State.
    bool hasInitialized = false;  // the tutorial is not to run
    Handle<AnimalBoxContainer> container;
    Handle<MergeAnimal> animalOne;
    Handle<MergeAnimal> animalTwo;
    RoutineHandle shrederRoutine;

    void CompleteSpawnButtonTutorial();
    void CompleteBoxPopTutorial();
    void CompleteLandBuildTutorial();
    void CompleteTreeTutorial();
    void CompleteShredderTutorial();

    TutorialStep CurrentStep() const { return step_; }
    // Seconds of game time at which each step ended, in step order; negative while not ended.
    const std::array<double, kStepCount>& StepEndTimes() const { return stepEndTimes_; }
    // Whether the spawn timer has been started by the tutorial.
    bool HasStartedSpawnTimer() const { return spawnTimerStarted_; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnPaused(bool paused) override;
    void OnQuitting() override;
    void OnDestroyed() override;

private:
    // Persistence.
    void Load();
    void Save();

    // Step starters.
    void ToggleButtonTutorial();
    void ToggleBoxPopTutorial(AnimalBoxContainer* box);
    void RegisterAnimal(MergeAnimal* animal);
    void ToggleMergeTutorial();
    void ToggleLandTutorial();
    void ToggleTreePluckTutorial();
    void ToggleShredderTutorial();

    // The spotlight of each step.
    Routine SpawnButtonTutorialRoutine();
    Routine BoxPopTutorialRoutine();
    Routine MergeTutorialRoutine();
    Routine LandTutorialRoutine();
    Routine TreeTutorialRoutine();
    Routine ShredderTutorialRoutine();

    void StartSpawnTimer();
    void EndStep(TutorialStep step);
    // The step of the tree and the shredder, and the end of the tutorial, without a tree to show.
    void FinishWithoutTree();
    void UnsubscribeTreeHooks();
    void UnsubscribeAll();

    // Placement on the HUD canvas.
    void TrackObject(UiImage& hole, Vector3 worldPosition) const;
    // A distance up the canvas in its design units, as a move in screen pixels, so the hand's moves
    // keep their share of the screen at every resolution.
    Vector3 CanvasUp(float units) const;
    Vector3 HandPosition() const;
    void SetHandPosition(Vector3 screenPosition);
    static Vector3 HolePosition(const UiImage& hole);
    static void Show(const Handle<UiImage>& image, bool shown);
    // The dimming image under a hole: its first child's image.
    static UiImage* DimmingImageOf(const UiImage& hole);
    // The colour of the tree hole's dimming, with this alpha, on both the tree's and the shredder's.
    void SetDimming(float alpha);
    void HideHand() { Show(handImage, false); }

    TutorialStep step_ = TutorialStep::Off;
    std::array<double, kStepCount> stepEndTimes_{-1, -1, -1, -1, -1, -1};
    RoutineHandle buttonRoutine_;
    RoutineHandle boxRoutine_;
    Vector3 handRestScale_ = Vector3::One();
    bool spawnTimerStarted_ = false;
    bool listensForBoxes_ = false;
    bool listensForAnimals_ = false;
    bool listensForUnlock_ = false;
    bool listensForPluck_ = false;
    bool listensForShredder_ = false;
    bool listensForReset_ = false;
    Handle<AnimalBoxContainer> boxListenedTo_;
};

}  // namespace mf
