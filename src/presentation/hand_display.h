#pragma once
// A hand on the HUD that follows the finger, shrinking while a finger is down and growing back
// when it lifts. Nothing else in the game refers to it.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

struct Finger;
class TouchInput;
class UiImage;
class UiRect;

class HandDisplay : public Component {
public:
    Handle<UiRect> hand;      // moved and scaled
    Handle<UiImage> handImg;  // not read
    // The negative x mirrors the hand image.
    Vector3 noTouchScale{-4, 4, 4};
    Vector3 touchScale{-2, 2, 2};
    float scaleSpeed = 2.5f;  // a full change takes 1 / scaleSpeed seconds
    RoutineHandle scaleRoutine;

    void HandleFingerDown(Finger& finger);
    void HandleFingerUpdate(Finger& finger);
    // Puts the hand over `pixels`, as a finger there would.
    void MoveHandTo(Vector2 pixels);
    void HandleFingerUp(Finger& finger);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void StartScaling(Vector3 from, Vector3 to);
    Routine ScaleRoutine(Vector3 from, Vector3 to);
    void SetHandScale(Vector3 scale);

    TouchInput* touch_ = nullptr;
};

}  // namespace mf
