#pragma once
// Turns the OS's input events into what the scene reads.
//
// - The left mouse button is finger 0: down, drag, up.
// - Each touch-screen contact is a finger of its own, numbered from the lowest free index.
// - The mouse wheel (and a trackpad's two-finger scroll or pinch, which reach SDL as wheel motion
//   in fractions of a notch) becomes the scene's zoom wheel: wheel up zooms in, by a step per
//   notch the game chooses, as desktop map views do. A touch screen's own two fingers still pinch.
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
    // Mouse coordinates arrive in window points; fingers live in framebuffer pixels.
    void SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize);
    void Handle(const SDL_Event& event, Scene& scene);

private:
    struct TouchSlot {
        bool used = false;
        SDL_FingerID id = 0;
    };

    void HandleKey(const SDL_KeyboardEvent& key, Scene& scene);
    void HandleMouseButton(const SDL_MouseButtonEvent& button, TouchInput& touch);
    void HandleMouseMotion(const SDL_MouseMotionEvent& motion, TouchInput& touch);
    void HandleWheel(const SDL_MouseWheelEvent& wheel, TouchInput& touch);
    void HandleTouch(const SDL_TouchFingerEvent& finger, TouchInput& touch);
    void LiftEverything(TouchInput& touch);
    bool IndexInUse(int index) const;
    int FreeTouchIndex() const;

    Vector2 MouseToPixels(float x, float y) const;
    Vector2 TouchToPixels(float x, float y) const;

    Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
    bool mouseDown_ = false;
    Vector2 lastMouse_;
    std::array<TouchSlot, 10> touches_{};
};

}  // namespace mf
