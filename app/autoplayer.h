#pragma once
// A simple player for demos, smoke runs and benchmarks. It plays only through the doors a person
// has: it presses the spawn button's action, and it taps boxes and drags animals with scripted
// fingers at the points where the camera shows them.
#include "app/tutorial_follower.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {
class GameWorld;
class SceneObject;
}  // namespace mf

namespace mf::app {

class Autoplayer {
public:
    explicit Autoplayer(GameWorld& world) : world_(world), tutorial_(world) {}
    // Call once per frame, before the frame runs.
    void Step();

    int TapsDone() const { return taps_; }
    int DragsDone() const { return drags_; }
    int TutorialMovesDone() const { return tutorial_.MovesDone(); }

private:
    enum class Gesture { None, Tap, Drag };
    bool StartTapOnBox();
    bool StartMergeDrag();
    // Puts the finger down at fromPixel_; ContinueGesture takes it from there.
    void Begin(Gesture gesture);
    void PressSpawnButton();
    void ContinueGesture();
    bool ScreenPointOf(Vector3 world, Vector2& screen) const;
    // A point on the screen where a touch reaches `target` itself, not something standing in
    // front of it.
    bool TouchPointOn(const SceneObject& target, Vector2& screen) const;

    GameWorld& world_;
    // While the first launch's tutorial runs it leads; the autoplayer only opens boxes meanwhile.
    TutorialFollower tutorial_;
    Gesture gesture_ = Gesture::None;
    int gestureFrame_ = 0;
    Handle<SceneObject> to_;
    Vector2 fromPixel_, toPixel_;
    int idleFrames_ = 0;
    int taps_ = 0, drags_ = 0;
};

}  // namespace mf::app
