#include "app/autoplayer.h"

#include <vector>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "app/autoplay_pace.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "platform/camera.h"
#include "platform/game_world.h"
#include "platform/loose_bounds.h"
#include "platform/physics_world.h"
#include "platform/touch.h"

namespace mf::app {

// A person needs a moment between gestures; this also leaves boxes time to land.
PlayerStyle KeenPlayer() { return {"keen", kFramesBetweenGestures, 0, 0}; }
// A glance at the phone every three seconds; a box waits about twenty before it is opened, and the
// wood for the next land piece lies there five minutes before the player thinks of buying it.
PlayerStyle CasualPlayer() { return {"casual", 180, 1200, 5 * 60 * 60}; }

bool Autoplayer::WaitedToBuyLand(bool affordable) {
    if (!affordable) {
        affordableSince_ = -1;
        return false;
    }
    if (affordableSince_ < 0) affordableSince_ = frame_;
    return frame_ - affordableSince_ >= style_.framesBeforeBuyingLand;
}

void Autoplayer::Step() {
    ++frame_;
    if (gesture_ != Gesture::None) {
        ContinueGesture();
        return;
    }
    const TutorialFollower::Lead lead = tutorial_.Step();
    if (lead == TutorialFollower::Lead::Busy) return;
    if (++idleFrames_ < style_.framesBetweenGestures) return;
    idleFrames_ = 0;
    if (CloseTheShowcase() || ContinueShopping() || StartTapOnBox()) return;
    if (lead == TutorialFollower::Lead::Waiting) return;
    if (StartHoldOnLand() || StartTreePull() || StartMergeDrag() || StartShopping()) return;
    PressSpawnButton();
}

namespace {
// How far a finger's ray reaches into the farm.
constexpr float kTouchReach = 225;

// Where `world` shows on the screen, if it is in front of the camera and inside the view.
bool ScreenPointThrough(const CameraView& view, Vector3 world, Vector2& screen) {
    const Vector3 p = view.WorldToScreenPoint(world);
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > view.pixelWidth || p.y > view.pixelHeight) return false;
    screen = {p.x, p.y};
    return true;
}
}  // namespace

bool Autoplayer::ScreenPointOf(Vector3 world, Vector2& screen) const {
    const Camera* camera = Camera::Main(world_.GetScene());
    return camera && ScreenPointThrough(camera->View(), world, screen);
}

bool Autoplayer::TouchPointOn(const SceneObject& target, Vector2& screen) const {
    const Camera* camera = Camera::Main(world_.GetScene());
    InputManager* input = InputManager::Active.Get();
    if (!camera || !input) return false;
    // The middle first, then around it: a person aims at what they can see of it.
    static constexpr Vector3 kOffsets[] = {{0, 0.1f, 0},     {0, 0.25f, 0},     {0.15f, 0.1f, 0}, {-0.15f, 0.1f, 0},
                                           {0, 0.1f, 0.15f}, {0, 0.1f, -0.15f}, {0, 0.4f, 0},     {0, 0, 0}};
    const PhysicsWorld& physics = world_.Physics();
    aims_.Take(target, physics, input->interactableMask);
    const Vector3 middle = target.Position();
    const CameraView view = camera->View();
    for (const Vector3 offset : kOffsets) {
        Vector2 candidate;
        if (!ScreenPointThrough(view, middle + offset, candidate)) continue;
        const Ray ray = view.ScreenPointToRay({candidate.x, candidate.y, 0});
        if (aims_.SurelyMisses(RaySlabs(ray), kTouchReach, blocker_.Get())) continue;
        if (physics.NearestHitIsOn(target, ray, kTouchReach, input->interactableMask, blocker_)) {
            screen = candidate;
            return true;
        }
    }
    return false;
}

bool Autoplayer::StartTapOnBox() {
    for (AnimalBoxContainer* box : boxSearch_.Find(world_.GetScene())) {
        if (!HasLanded(*box) || !WaitedFor(*box)) continue;
        if (!TouchPointOn(box->Object(), fromPixel_)) continue;
        Begin(Gesture::Tap);
        return true;
    }
    return false;
}

bool Autoplayer::WaitedFor(AnimalBoxContainer& box) {
    if (style_.framesBeforeOpeningBox <= 0) return true;
    std::erase_if(seenBoxes_, [](const SeenBox& seen) { return !seen.box; });
    for (const SeenBox& seen : seenBoxes_)
        if (seen.box == &box) return frame_ - seen.landedFrame >= style_.framesBeforeOpeningBox;
    seenBoxes_.push_back({Handle<AnimalBoxContainer>(&box), frame_});
    return false;
}

bool Autoplayer::StartMergeDrag() {
    MergeManager* roster = MergeManager::Active.Get();
    if (!roster) return false;
    const auto& animals = roster->spawnedAnimals;
    // Nothing moves while the pairs are weighed, so each animal's touch point is looked for once.
    touchAnswers_.assign(animals.size(), TouchAnswer{});
    for (size_t i = 0; i < animals.size(); ++i) {
        MergeAnimal* a = animals[i].Get();
        if (!a || !IsReadyToMerge(*a)) continue;
        for (size_t j = i + 1; j < animals.size(); ++j) {
            MergeAnimal* b = animals[j].Get();
            if (!b || !IsReadyToMerge(*b) || b->MergeLevel() != a->MergeLevel()) continue;
            if (!roster->CanMergeLevel(a->MergeLevel())) continue;
            if (!TouchPointOnAnimal(i, a->Object(), fromPixel_) || !TouchPointOnAnimal(j, b->Object(), toPixel_))
                continue;
            to_ = Handle<SceneObject>(&b->Object());
            Begin(Gesture::Drag);
            return true;
        }
    }
    return false;
}

bool Autoplayer::TouchPointOnAnimal(size_t index, const SceneObject& animal, Vector2& screen) {
    TouchAnswer& answer = touchAnswers_[index];
    if (answer.state == TouchAnswer::Unasked)
        answer.state = TouchPointOn(animal, answer.point) ? TouchAnswer::Found : TouchAnswer::Missed;
    if (answer.state == TouchAnswer::Found) screen = answer.point;
    return answer.state == TouchAnswer::Found;
}

void Autoplayer::Begin(Gesture gesture) {
    world_.Touch().Press(0, fromPixel_);
    gesture_ = gesture;
    gestureFrame_ = 0;
}

void Autoplayer::PressSpawnButton() {
    if (TileManager* land = TileManager::Active.Get()) land->ReduceSpawnTimer();
}

void Autoplayer::ContinueGesture() {
    ++gestureFrame_;
    TouchInput& touch = world_.Touch();
    if (gesture_ == Gesture::TreePull) {
        ContinueTreePull();
        return;
    }
    if (gesture_ == Gesture::Hold) {
        ContinueHold();
        return;
    }
    if (gesture_ == Gesture::Tap || gesture_ == Gesture::UiTap) {
        if (gestureFrame_ >= kFrameOfTapRelease) {
            touch.Release(0, fromPixel_);
            if (gesture_ == Gesture::Tap) ++taps_;
            gesture_ = Gesture::None;
        }
        return;
    }
    // Drag: follow the partner, which may still be walking, and let go on top of it.
    if (SceneObject* target = to_.Get()) TouchPointOn(*target, toPixel_);
    const float t = static_cast<float>(gestureFrame_) / kDragFrames;
    const Vector2 at = Vector2::Lerp(fromPixel_, toPixel_, t);
    if (gestureFrame_ < kDragFrames) {
        touch.MoveTo(0, at);
        return;
    }
    touch.Release(0, toPixel_);
    if (gesture_ == Gesture::Drag) ++drags_;
    gesture_ = Gesture::None;
}

}  // namespace mf::app
