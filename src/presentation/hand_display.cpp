#include "presentation/hand_display.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/ui_rect.h"

namespace mf {

void HandDisplay::OnFirstFrame() {
    // The game runs a single scene, so staying alive across scene loads asks nothing of it here.
    touch_ = GetScene().Service<TouchInput>();
    if (touch_) {
        touch_->OnFingerDown.Add(this, &HandDisplay::HandleFingerDown);
        touch_->OnFingerUpdate.Add(this, &HandDisplay::HandleFingerUpdate);
        touch_->OnFingerUp.Add(this, &HandDisplay::HandleFingerUp);
        // A desktop pointer is hidden for the hand, which must then show where a click would land.
        touch_->OnHover.Add(this, &HandDisplay::MoveHandTo);
    }
    // The hand takes the pointer's place where there is one.
    GetScene().Screen().showsPointer = false;
    SetHandScale(noTouchScale);
}

void HandDisplay::OnDestroyed() {
    if (touch_ && GetScene().Service<TouchInput>() == touch_) {
        touch_->OnFingerDown.Remove(this, &HandDisplay::HandleFingerDown);
        touch_->OnFingerUpdate.Remove(this, &HandDisplay::HandleFingerUpdate);
        touch_->OnFingerUp.Remove(this, &HandDisplay::HandleFingerUp);
        touch_->OnHover.Remove(this, &HandDisplay::MoveHandTo);
    }
    touch_ = nullptr;
}

void HandDisplay::HandleFingerDown(Finger& /*finger*/) { StartScaling(noTouchScale, touchScale); }

void HandDisplay::HandleFingerUp(Finger& /*finger*/) { StartScaling(touchScale, noTouchScale); }

void HandDisplay::HandleFingerUpdate(Finger& finger) { MoveHandTo(finger.position); }

void HandDisplay::MoveHandTo(Vector2 pixels) {
    if (!hand) return;
    const ScreenInfo& screen = GetScene().Screen();
    const Vector3 stretched(pixels.x * screen.width, pixels.y * screen.height, 0);
    // The main camera brings that back to the finger's pixels when it covers the whole screen;
    // without one, the pixels are what it would give.
    Vector2 anchored = pixels;
    if (const Camera* camera = Camera::Main(GetScene())) {
        const Vector3 viewport = camera->ScreenToViewportPoint(stretched);
        anchored = Vector2(viewport.x, viewport.y);
    }
    hand->SetAnchoredPosition(anchored);
}

void HandDisplay::StartScaling(Vector3 from, Vector3 to) {
    StopRoutine(scaleRoutine);
    scaleRoutine = StartRoutine(ScaleRoutine(from, to));
}

Routine HandDisplay::ScaleRoutine(Vector3 from, Vector3 to) {
    float t = 0;
    while (t < 1) {
        t += Time().DeltaTime() * scaleSpeed;
        SetHandScale(from + (to - from) * std::min(t, 1.0f));
        co_await NextFrame{};
    }
    SetHandScale(to);
}

void HandDisplay::SetHandScale(Vector3 scale) {
    if (hand) hand->Object().SetLocalScale(scale);
}

}  // namespace mf
