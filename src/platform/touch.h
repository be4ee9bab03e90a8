#pragma once
// Fingers on the screen. Sources (the window backend, or a test script) queue presses, moves and
// releases at any time; the touch stage of the next frame applies them and raises, in this order:
// finger down for every finger that touched down, finger update for every finger that touches the
// screen (a finger lifted in this frame gets its last update too, so no movement is lost), then
// finger up for every finger that lifted.
//
// Screen positions are in pixels with the origin at the bottom-left corner and y pointing up; the
// backend flips the window's rows before queueing.
#include <array>
#include <optional>
#include <vector>

#include "platform/event.h"
#include "platform/ray.h"
#include "platform/scene.h"
#include "platform/vector.h"

namespace mf {

// Scaled units make a finger's movement independent of the screen's resolution: one scaled unit is
// one pixel of a screen kReferenceScreenHeight pixels high. A pixel distance is multiplied by
// kReferenceScreenHeight / screen height, so crossing the same fraction of the screen moves the same
// scaled distance on every phone. (Height, because the game is held upright.)
inline constexpr float kReferenceScreenHeight = 1920.0f;
float ScaledUnitsPerPixel(const ScreenInfo& screen);

struct Finger {
    int index = 0;               // the source's number for the finger: 0 for the first, 1 for the second
    Vector2 position;            // where it is now, in pixels
    Vector2 lastPosition;        // where it was at the end of the previous touch stage
    Vector2 startPosition;       // where it touched down
    Vector2 scaledDelta;         // position - lastPosition, in scaled units
    float age = 0;               // seconds since it touched down
    bool wentDown = false;       // touched down in this frame
    bool wentUp = false;         // lifted in this frame
    bool tap = false;            // lifted in this frame, soon and close to where it touched down
    bool startedOverUi = false;  // touched down over a HUD element that takes touches
    bool overUi = false;         // its current position is over such an element

    Vector2 PixelDelta() const { return position - lastPosition; }
    bool IsOverUi() const { return overUi; }
    // The ray from the main camera through the finger's position; empty when the scene has no
    // camera to look through.
    std::optional<Ray> CameraRay() const;

    Scene* scene = nullptr;  // set by the touch input that owns the finger
};

// Two fingers measured against the previous frame: their distance, its ratio to the last one, and
// the point between them.
struct Pinch {
    float distance = 0;      // pixels, now
    float lastDistance = 0;  // pixels, at the end of the previous touch stage
    float scale = 1;         // distance / lastDistance; 1 when either is (nearly) zero
    Vector2 centre;          // pixels, now
    Vector2 lastCentre;
};
Pinch MeasurePinch(const Finger& a, const Finger& b);

// The scene's fingers: a frame system that runs the touch stage, and a scene service
// (`scene.Service<TouchInput>()`). It joins the scene when constructed and leaves it when destroyed,
// so it must not outlive the scene.
class TouchInput : public FrameSystem {
public:
    static constexpr int kMaxFingers = 10;
    // A lift within this time and scaled distance of the touch-down counts as a tap.
    static constexpr float kTapSeconds = 0.25f;
    static constexpr float kTapScaledDistance = 25.0f;

    explicit TouchInput(Scene& scene);
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;
    ~TouchInput() override;

    // Sources: queued, applied in the next touch stage in the order given. A press of a finger that
    // is already down moves it; moves and releases of a finger that is not down are ignored; an
    // eleventh finger is ignored until one lifts. A finger that lifts and touches down again before
    // a stage is pressed again in the stage after, so a quick second tap is never lost.
    void Press(int index, Vector2 pixels);
    void MoveTo(int index, Vector2 pixels);
    void Release(int index);
    void Release(int index, Vector2 pixels);
    // Lifts every finger that is down or about to be (the window lost focus).
    void ReleaseAll();
    // A desktop's zoom control (a mouse wheel, a trackpad's scroll or pinch), in notches: positive
    // zooms in. What arrives before a touch stage is summed and raised once in it, after the
    // fingers, so a fast spin costs one handler call a frame.
    void Wheel(float notches);
    // A desktop pointer moving while no button is down: not a finger, but where one would touch.
    // The latest position before a touch stage is raised once in it, after the fingers, and only
    // while no finger touches (a touch screen has no pointer, and a held finger is where the eye is).
    void Hover(Vector2 pixels);

    Event<Finger&> OnFingerDown;
    Event<Finger&> OnFingerUpdate;
    Event<Finger&> OnFingerUp;
    Event<float> OnWheel;
    Event<Vector2> OnHover;  // pixels

    // The fingers touching the screen, in the order they touched down. During the touch stage this
    // includes the fingers that lift in it; they leave the list after their finger-up.
    const std::vector<Finger*>& Fingers() const { return touching_; }
    size_t FingerCount() const { return touching_.size(); }
    Finger* FindFinger(int index) const;
    // The pinch of the first two fingers in the list; empty with fewer than two.
    std::optional<Pinch> CurrentPinch() const;

    void DispatchInput() override;

private:
    enum class RawKind { Press, Move, Release };
    struct RawTouch {
        RawKind kind;
        int index;
        Vector2 pixels;
        bool hasPixels;
    };

    size_t ApplyQueuedTouches();
    bool ApplyTouch(const RawTouch& touch);
    Finger* TakeFreeSlot();
    void BeginStage();
    void MeasureFingers(float unitsPerPixel, float dt);
    void RaiseDowns();
    void RaiseUpdates();
    void RaiseUps();
    void FreeLiftedFingers();
    void RaiseWheel();
    void RaiseHover();
    bool OverUi(Vector2 pixels) const;

    Scene& scene_;
    std::array<Finger, kMaxFingers> slots_{};
    std::array<bool, kMaxFingers> slotUsed_{};
    std::vector<Finger*> touching_;
    std::vector<RawTouch> queue_;
    float pendingWheel_ = 0;
    std::optional<Vector2> pendingHover_;
};

// The finger a one-finger drag follows: the first one touching the screen, or none.
inline const Finger* FirstFinger(const Scene& scene) {
    const TouchInput* touch = scene.Service<TouchInput>();
    return touch && touch->FingerCount() > 0 ? touch->Fingers()[0] : nullptr;
}

}  // namespace mf
