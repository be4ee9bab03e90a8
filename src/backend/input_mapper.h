#pragma once
// Turns the OS's input events into what the scene reads.
//
// - The left mouse button is finger 0: down, drag, up.
// - Each touch-screen contact is a finger of its own, numbered from the lowest free index.
// - The mouse wheel (and a trackpad's two-finger scroll or pinch, which reach SDL as wheel motion)
//   becomes a two-finger pinch of fingers 0 and 1 around the cursor: wheel up spreads them (zooms
//   in), wheel down closes them. They touch down together, move in steps large enough for the
//   game's pinch to notice, and lift once the wheel has been still for a few frames.
// - Keys A, Escape and Space reach scene.Keys(). Losing focus lifts every finger.
//
// Positions are framebuffer pixels with the origin at the bottom-left, as the fingers expect.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/vector.h"

namespace mf {

class Scene;
class TouchInput;

class InputMapper {
public:
    // Spread per wheel notch, in pixels, and the largest step one frame moves the fingers.
    static constexpr float kSpreadPerNotch = 120;
    static constexpr float kLargestStep = 60;
    // Steps this small are held back until more wheel arrives: the game ignores them.
    static constexpr float kSmallestStep = 8;
    static constexpr float kClosestDistance = 40;
    static constexpr int kFramesBeforeLift = 8;

    // Mouse coordinates arrive in window points; fingers live in framebuffer pixels.
    void SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize);
    void Handle(const SDL_Event& event, Scene& scene);
    // Once the queue is drained for this frame: moves or lifts the wheel's pinch.
    void EndOfEvents(Scene& scene);

    bool IsPinching() const { return pinch_.active; }

private:
    struct WheelPinch {
        bool active = false, starting = false;
        Vector2 centre;
        float distance = 0;
        float pendingSpread = 0;
        int stillFrames = 0;
    };
    struct TouchSlot {
        bool used = false;
        SDL_FingerID id = 0;
    };

    void HandleKey(const SDL_KeyboardEvent& key, Scene& scene);
    void HandleMouseButton(const SDL_MouseButtonEvent& button, TouchInput& touch);
    void HandleMouseMotion(const SDL_MouseMotionEvent& motion, TouchInput& touch);
    void HandleWheel(const SDL_MouseWheelEvent& wheel);
    void HandleTouch(const SDL_TouchFingerEvent& finger, TouchInput& touch);
    void LiftEverything(TouchInput& touch);
    void EndPinch(TouchInput& touch);
    void StepPinch(TouchInput& touch);
    // A third of the screen's short side, so both fingers start on even a small window; and the
    // widest spread, half as much again as the long side.
    float StartDistance() const;
    float WidestDistance() const;
    bool IndexInUse(int index) const;
    int FreeTouchIndex() const;

    Vector2 MouseToPixels(float x, float y) const;
    Vector2 TouchToPixels(float x, float y) const;

    Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
    bool mouseDown_ = false;
    Vector2 lastMouse_;
    WheelPinch pinch_;
    std::array<TouchSlot, 10> touches_{};
};

}  // namespace mf
