/*
 * Chooses at the first frame between starting the spawn timer at once, for a returning player, and
 * opening the tutorial. From there events drive it: the land reports the first box, the merge
 * roster the first two animals, the box its popping and the land piece its unlocking, and each
 * handler starts or puts away the routine that draws a step. The listensFor flags and
 * boxListenedTo_ record which handlers are still attached, and UnsubscribeAll relies on them when
 * the component is destroyed.
 */
#include "tutorial/tutorial_manager.h"

#include <algorithm>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "economy/ppfs.h"
#include "economy/save_keys.h"
#include "economy/saved_state_reader.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/single_instance.h"
#include "platform/ui_image.h"
#include "platform/wiring_check.h"

namespace mf {

void TutorialManager::OnCreated() {
    RegisterActive(Active, this);
    Load();
}

void TutorialManager::Load() { hasInitialized = SavedStateReader(Log()).TextFlag(save_keys::HAS_INITIALIZED_GAME); }

// Set by the first pause or quit whether or not the tutorial was finished: a player who has left
// the game once is not led through it again.
void TutorialManager::Save() {
    // A tutorial already under way carries on after a pause, since its steps do not test this flag
    // once OnFirstFrame has passed.
    hasInitialized = true;
    SetTextFlag(save_keys::HAS_INITIALIZED_GAME, true);
}

void TutorialManager::OnPaused(bool paused) {
    if (paused) Save();
}

void TutorialManager::OnQuitting() { Save(); }

void TutorialManager::OnFirstFrame() {
    if (hasInitialized) {
        StartSpawnTimer();
        return;
    }
    // Taken before the step starts, because its pulse changes the scale and
    // CompleteSpawnButtonTutorial has to put this one back.
    if (handImage) handRestScale_ = handImage->Object().LocalScale();
    ToggleButtonTutorial();
    if (TileManager* land = TileManager::Active.Get()) {
        land->OnBoxSpawned.Add(this, &TutorialManager::ToggleBoxPopTutorial);
        listensForBoxes_ = true;
    }
    if (MergeManager* roster = MergeManager::Active.Get()) {
        roster->OnMergeAnimalSpawned.Add(this, &TutorialManager::RegisterAnimal);
        listensForAnimals_ = true;
    }
}

void TutorialManager::OnDestroyed() { UnsubscribeAll(); }

void TutorialManager::StartSpawnTimer() {
    // A second timer would drop boxes twice as fast, so however often the step is completed the
    // timer is started once.
    if (spawnTimerStarted_) return;
    // Without the land no box would ever drop, and the player would wait for nothing.
    TileManager* land = TileManager::Active.Get();
    if (!MF_EXPECT_WIRED(land, Log(), "tile manager, for the spawn timer")) return;
    // The routine runs on the land, not on this component, so the StopAllRoutines that ends the
    // tutorial leaves the boxes dropping.
    land->StartRoutine(land->CheckForAnimalRoutine());
    spawnTimerStarted_ = true;
}

void TutorialManager::EndStep(TutorialStep step) {
    // SpawnButton is 1 in the enum and takes slot 0, so BoxPop lands in slot 1 and Shredder in
    // slot 5, the last. Off and Done have no slot and must not be passed.
    double& end = stepEndTimes_[static_cast<size_t>(step) - static_cast<size_t>(TutorialStep::SpawnButton)];
    // The first end time stands: a tree that springs back and is plucked again ends its step
    // twice.
    if (end < 0) end = Time().Time();
}

// ---- Step 1: the spawn button ----------------------------------------------------------------------

void TutorialManager::ToggleButtonTutorial() {
    step_ = TutorialStep::SpawnButton;
    // The hand waits hidden in the scene, so a later launch never shows it.
    Show(handImage, true);
    buttonRoutine_ = StartRoutine(SpawnButtonTutorialRoutine());
}

void TutorialManager::CompleteSpawnButtonTutorial() {
    // With no pulse running the hand's scale is left alone, as the land step may be shrinking the
    // hand by then.
    if (buttonRoutine_.IsRunning()) {
        StopRoutine(buttonRoutine_);
        // The pulse stops wherever it was; the hand goes on at its resting size.
        if (handImage) handImage->Object().SetLocalScale(handRestScale_);
    }
    if (step_ == TutorialStep::SpawnButton) EndStep(TutorialStep::SpawnButton);
    StartSpawnTimer();
}

// ---- Step 2: the first box -------------------------------------------------------------------------

void TutorialManager::ToggleBoxPopTutorial(AnimalBoxContainer* box) {
    if (!box) return;
    if (TileManager* land = TileManager::Active.Get())
        land->OnBoxSpawned.Remove(this, &TutorialManager::ToggleBoxPopTutorial);
    listensForBoxes_ = false;
    // Looks at the land spot with its z cut to two thirds, so 6 becomes 4; the land step later
    // uses the full spot.
    if (InputManager* input = InputManager::Active.Get())
        input->SetCamPosition({LandUnlockTargetSpot.x, LandUnlockTargetSpot.y, LandUnlockTargetSpot.z / 1.5f});
    // The step never goes backwards: if two animals have already started Merge, a first box
    // arriving now leaves it at Merge, and the box routine then keeps off the hand.
    step_ = std::max(step_, TutorialStep::BoxPop);
    container = Handle<AnimalBoxContainer>(box);
    Show(boxHoleImage, true);
    box->OnBoxPopped.Add(this, &TutorialManager::CompleteBoxPopTutorial);
    boxListenedTo_ = container;
    boxRoutine_ = StartRoutine(BoxPopTutorialRoutine());
}

void TutorialManager::CompleteBoxPopTutorial() {
    Show(boxHoleImage, false);
    // The merge step may already have the hand, when other boxes were opened before this one.
    if (step_ == TutorialStep::BoxPop) HideHand();
    StopRoutine(boxRoutine_);
    boxListenedTo_.Reset();
    // Only a pop records an end time. When the box just disappears, its routine hides the hole and
    // the time stays negative.
    EndStep(TutorialStep::BoxPop);
}

// ---- Step 3: the first merge -----------------------------------------------------------------------

void TutorialManager::RegisterAnimal(MergeAnimal* animal) {
    if (!animal) return;
    if (!animalOne) {
        animalOne = Handle<MergeAnimal>(animal);
        return;
    }
    animalTwo = Handle<MergeAnimal>(animal);
    if (MergeManager* roster = MergeManager::Active.Get())
        roster->OnMergeAnimalSpawned.Remove(this, &TutorialManager::RegisterAnimal);
    listensForAnimals_ = false;
    ToggleMergeTutorial();
}

void TutorialManager::ToggleMergeTutorial() {
    step_ = std::max(step_, TutorialStep::Merge);
    // No handle is kept, because the routine ends by itself once either animal is gone and then
    // starts the land step.
    StartRoutine(MergeTutorialRoutine());
}

// ---- Step 4: the first land piece ------------------------------------------------------------------

void TutorialManager::ToggleLandTutorial() {
    step_ = std::max(step_, TutorialStep::LandBuild);
    StartRoutine(LandTutorialRoutine());
}

// Runs on the unlock event and again when LandTutorialRoutine leaves its loop, so it must stand
// being repeated. It only clears the screen and the handler; the routine records the end and moves
// on.
void TutorialManager::CompleteLandBuildTutorial() {
    HideHand();
    Show(unlockHoleImage, false);
    if (UnlockableTile* piece = tile.Get())
        piece->OnTileUnlocked.Remove(this, &TutorialManager::CompleteLandBuildTutorial);
    listensForUnlock_ = false;
}

// ---- Clean-up --------------------------------------------------------------------------------------

void TutorialManager::UnsubscribeAll() {
    if (listensForBoxes_)
        if (TileManager* land = TileManager::Active.Get())
            land->OnBoxSpawned.Remove(this, &TutorialManager::ToggleBoxPopTutorial);
    if (listensForAnimals_)
        if (MergeManager* roster = MergeManager::Active.Get())
            roster->OnMergeAnimalSpawned.Remove(this, &TutorialManager::RegisterAnimal);
    if (AnimalBoxContainer* box = boxListenedTo_.Get())
        box->OnBoxPopped.Remove(this, &TutorialManager::CompleteBoxPopTutorial);
    if (listensForUnlock_)
        if (UnlockableTile* piece = tile.Get())
            piece->OnTileUnlocked.Remove(this, &TutorialManager::CompleteLandBuildTutorial);
    UnsubscribeTreeHooks();
    listensForBoxes_ = listensForAnimals_ = listensForUnlock_ = false;
    boxListenedTo_.Reset();
}

// ---- HUD placement ---------------------------------------------------------------------------------

void TutorialManager::Show(const Handle<UiImage>& image, bool shown) {
    // A missing image is skipped, so a step can call this without checking its references first.
    if (UiImage* i = image.Get()) i->Object().SetActive(shown);
}

UiImage* TutorialManager::DimmingImageOf(const UiImage& hole) {
    const SceneObject* child = hole.Object().Child(0);
    return child ? child->GetComponent<UiImage>() : nullptr;
}

Vector3 TutorialManager::HolePosition(const UiImage& hole) { return hole.Object().Position(); }

// Without a hand the origin is returned, which does no harm because SetHandPosition then moves
// nothing.
Vector3 TutorialManager::HandPosition() const { return handImage ? handImage->Object().Position() : Vector3{}; }

void TutorialManager::SetHandPosition(Vector3 screenPosition) {
    if (handImage) handImage->Object().SetPosition(screenPosition);
}

Vector3 TutorialManager::CanvasUp(float units) const {
    if (!canvasTransform) return {0, units, 0};
    // MultiplyVector applies the canvas's scale and rotation but not its position: at a scale of
    // 2, 450 units become a move of 900. Without a canvas the units are used unscaled.
    return canvasTransform->Object().LocalToWorld().MultiplyVector({0, units, 0});
}

}  // namespace mf
