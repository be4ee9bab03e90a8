#pragma once
// A simple player for demos, smoke runs and benchmarks. It plays only through the doors a person
// has: it presses the spawn button's action, and it taps boxes and drags animals with scripted
// fingers at the points where the camera shows them.
#include <vector>

#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {
class AnimalBoxContainer;
class GameWorld;
class SceneObject;
}  // namespace mf

namespace mf::app {

// How a model player plays: the designers' stand-ins for the people who will play the farm.
struct PlayerStyle {
    const char* name;
    // The pause between one gesture and the next.
    int framesBetweenGestures;
    // How long a box stands on the ground before the player gets round to opening it.
    int framesBeforeOpeningBox;
};
// Plays as well as the game allows: a gesture every third of a second, every box opened at once.
PlayerStyle KeenPlayer();
// Looks in every few seconds and lets boxes stand a while before opening them.
PlayerStyle CasualPlayer();

class Autoplayer {
public:
    explicit Autoplayer(GameWorld& world, PlayerStyle style = KeenPlayer()) : world_(world), style_(style) {}
    // Call once per frame, before the frame runs.
    void Step();

    int TapsDone() const { return taps_; }
    int DragsDone() const { return drags_; }

private:
    enum class Gesture { None, Tap, Drag };
    bool StartTapOnBox();
    // Whether the player has let a landed box stand long enough to open it.
    bool WaitedFor(AnimalBoxContainer& box);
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
    PlayerStyle style_;
    long frame_ = 0;
    struct SeenBox {
        Handle<AnimalBoxContainer> box;
        long landedFrame;
    };
    std::vector<SeenBox> seenBoxes_;
    Gesture gesture_ = Gesture::None;
    int gestureFrame_ = 0;
    Handle<SceneObject> to_;
    Vector2 fromPixel_, toPixel_;
    int idleFrames_ = 0;
    int taps_ = 0, drags_ = 0;
};

}  // namespace mf::app
