#pragma once
// What the autoplayer and its tutorial follower agree on: a person's pace, and when a box or an
// animal is ready for a finger.
#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "platform/scene_object.h"

namespace mf::app {

// A person needs a moment between gestures; this also leaves boxes time to land.
inline constexpr int kFramesBetweenGestures = 20;
inline constexpr int kDragFrames = 24;
inline constexpr int kFrameOfTapRelease = 2;

// Still in the air, a box is hard for a person to hit; the player waits until it lands.
inline bool HasLanded(const AnimalBoxContainer& box) {
    return Vector3::Distance(box.Object().Position(), box.spawnPos) < 0.25f;
}

// Fully grown, not already merging and not in someone's hand.
inline bool IsReadyToMerge(const MergeAnimal& animal) {
    return !animal.IsMerging() && !animal.isPulled && animal.Object().LocalScale().x >= 0.9f * animal.startSize.x;
}

}  // namespace mf::app
