#include "app/tutorial_follower.h"

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "app/autoplay_pace.h"
#include "platform/game_world.h"
#include "platform/touch.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "tutorial/tutorial_manager.h"

namespace mf::app {
namespace {

// A finger on the land piece is held until it is built, or this long.
constexpr int kMostHoldFrames = 60 * 8;
// The pull goes up a third of the screen over two thirds of a second, then waits a moment for the
// tree to come free before letting go.
constexpr float kPullShareOfScreen = 0.33f;
constexpr int kPullFrames = 40;
constexpr int kPullWaitFrames = 20;
constexpr int kCarryFrames = 30;
constexpr int kCarryRestFrames = 6;

}  // namespace

TutorialFollower::Lead TutorialFollower::Step() {
    const TutorialManager* tutorial = TutorialManager::Active.Get();
    const bool running =
        tutorial && tutorial->CurrentStep() != TutorialStep::Off && tutorial->CurrentStep() != TutorialStep::Done;
    if (move_ != Move::None) {
        ContinueMove();
        return Lead::Busy;
    }
    if (!running) return Lead::Off;
    if (++idleFrames_ < kFramesBetweenGestures) return Lead::Waiting;
    idleFrames_ = 0;
    return StartNextMove() ? Lead::Busy : Lead::Waiting;
}

bool TutorialFollower::IsShown(const UiImage* image) { return image && image->Object().ActiveInHierarchy(); }

Vector2 TutorialFollower::ScreenPosition(const UiImage& image) {
    const Vector3 p = image.Object().Position();
    return {p.x, p.y};
}

float TutorialFollower::ScreenHeight() const { return world_.GetScene().Screen().height; }

bool TutorialFollower::BoxIsReady() const {
    const AnimalBoxContainer* box = TutorialManager::Active->container.Get();
    return box && HasLanded(*box);
}

bool TutorialFollower::AnimalsAreReady() const {
    const TutorialManager& tutorial = *TutorialManager::Active.Get();
    const MergeAnimal* one = tutorial.animalOne.Get();
    const MergeAnimal* two = tutorial.animalTwo.Get();
    return one && two && IsReadyToMerge(*one) && IsReadyToMerge(*two);
}

// The step's own hole tells where to touch; the spawn button's step shows its darkness instead.
bool TutorialFollower::StartNextMove() {
    const TutorialManager& tutorial = *TutorialManager::Active.Get();
    if (IsShown(tutorial.buttonBlackBG.Get()) && tutorial.spawnButton) {
        const Vector3 button = tutorial.spawnButton->Object().Position();
        Press(Move::Tap, {button.x, button.y});
        return true;
    }
    if (IsShown(tutorial.boxHoleImage.Get()) && BoxIsReady()) {
        Press(Move::Tap, ScreenPosition(*tutorial.boxHoleImage));
        return true;
    }
    if (IsShown(tutorial.animalHoleImageOne.Get()) && IsShown(tutorial.animalHoleImageTwo.Get()) && AnimalsAreReady()) {
        Press(Move::Drag, ScreenPosition(*tutorial.animalHoleImageOne));
        return true;
    }
    if (IsShown(tutorial.unlockHoleImage.Get())) {
        Press(Move::Hold, ScreenPosition(*tutorial.unlockHoleImage));
        return true;
    }
    if (IsShown(tutorial.treeHoleImage.Get()) && !IsShown(tutorial.shredderHoleImage.Get())) {
        Press(Move::Pull, ScreenPosition(*tutorial.treeHoleImage));
        return true;
    }
    return false;
}

void TutorialFollower::Press(Move move, Vector2 at) {
    world_.Touch().Press(0, at);
    move_ = move;
    frame_ = 0;
    ++moves_;
    from_ = at_ = at;
}

void TutorialFollower::Lift(Vector2 at) {
    world_.Touch().Release(0, at);
    move_ = Move::None;
}

void TutorialFollower::ContinueMove() {
    ++frame_;
    const TutorialManager* tutorial = TutorialManager::Active.Get();
    if (!tutorial) {
        Lift(at_);
        return;
    }
    switch (move_) {
        case Move::Tap:
            if (frame_ >= kFrameOfTapRelease) Lift(at_);
            return;
        case Move::Drag:
            ContinueDrag();
            return;
        case Move::Hold:
            // The piece is built when its hole goes away.
            if (!IsShown(tutorial->unlockHoleImage.Get()) || frame_ >= kMostHoldFrames) Lift(at_);
            return;
        case Move::Pull:
            ContinuePull();
            return;
        case Move::Carry:
            ContinueCarry();
            return;
        case Move::None:
            return;
    }
}

// From the first animal to wherever the second one is now, following its hole.
void TutorialFollower::ContinueDrag() {
    const TutorialManager& tutorial = *TutorialManager::Active.Get();
    Vector2 target = at_;
    if (IsShown(tutorial.animalHoleImageTwo.Get())) target = ScreenPosition(*tutorial.animalHoleImageTwo);
    at_ = Vector2::Lerp(from_, target, static_cast<float>(frame_) / kDragFrames);
    if (frame_ < kDragFrames) {
        world_.Touch().MoveTo(0, at_);
        return;
    }
    Lift(target);
}

// Straight up until the tree comes free (the shredder's hole appears), then on to the shredder.
void TutorialFollower::ContinuePull() {
    const TutorialManager& tutorial = *TutorialManager::Active.Get();
    if (IsShown(tutorial.shredderHoleImage.Get())) {
        move_ = Move::Carry;
        frame_ = 0;
        from_ = at_;
        return;
    }
    if (frame_ > kPullFrames + kPullWaitFrames) {
        Lift(at_);
        return;
    }
    const float share = static_cast<float>(frame_ < kPullFrames ? frame_ : kPullFrames) / kPullFrames;
    at_ = from_ + Vector2{0, ScreenHeight() * kPullShareOfScreen * share};
    world_.Touch().MoveTo(0, at_);
}

void TutorialFollower::ContinueCarry() {
    const TutorialManager& tutorial = *TutorialManager::Active.Get();
    if (!IsShown(tutorial.shredderHoleImage.Get())) {
        Lift(at_);  // the tree sprang back or went in
        return;
    }
    const Vector2 target = ScreenPosition(*tutorial.shredderHoleImage);
    const float share = static_cast<float>(frame_ < kCarryFrames ? frame_ : kCarryFrames) / kCarryFrames;
    at_ = Vector2::Lerp(from_, target, share);
    world_.Touch().MoveTo(0, at_);
    if (frame_ >= kCarryFrames + kCarryRestFrames) Lift(at_);
}

}  // namespace mf::app
