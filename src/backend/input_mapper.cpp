/*
 * Sorts SDL events: the known keys go straight to the scene, while mouse and touch events become
 * finger presses, moves and releases in framebuffer pixels. The mouse and the touch contacts share
 * one set of finger numbers; the mouse flag and the slot table together record which are held, so
 * a new press does not take a number in use. SetWindowGeometry has to run before positions mean
 * anything, since both sizes start at 1 x 1.
 */
#include "backend/input_mapper.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/touch.h"

namespace mf {
namespace {

constexpr int kMouseFinger = 0;

}  // namespace

void InputMapper::SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize) {
    // A window reporting zero size would otherwise make MouseToPixels divide by zero.
    windowSize_ = {std::max(1.0f, windowSize.x), std::max(1.0f, windowSize.y)};
    drawableSize_ = {std::max(1.0f, drawableSize.x), std::max(1.0f, drawableSize.y)};
}

Vector2 InputMapper::MouseToPixels(float x, float y) const {
    // A click at (100, 50) in an 800 x 600 window with a 1600 x 1200 framebuffer becomes (200,
    // 1100): doubled, then y measured from the bottom.
    const float scaleX = drawableSize_.x / windowSize_.x, scaleY = drawableSize_.y / windowSize_.y;
    return {x * scaleX, drawableSize_.y - y * scaleY};
}

// SDL gives touch positions as shares of the window from 0 to 1, top down.
Vector2 InputMapper::TouchToPixels(float x, float y) const { return {x * drawableSize_.x, (1 - y) * drawableSize_.y}; }

void InputMapper::Handle(const SDL_Event& event, Scene& scene) {
    // Keys come first because they work even in a scene without touch input.
    if (event.type == SDL_KEYDOWN) {
        HandleKey(event.key, scene);
        return;
    }
    TouchInput* touch = scene.Service<TouchInput>();
    if (!touch) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, *touch);
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(event.motion, *touch);
            break;
        case SDL_MOUSEWHEEL:
            HandleWheel(event.wheel, *touch);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event.tfinger, *touch);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LiftEverything(*touch);
            break;
        default:
            break;
    }
}

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, Scene& scene) {
    if (key.repeat) return;  // a held key reads as one press
    switch (key.keysym.sym) {
        case SDLK_a:
            scene.Keys().Press(Key::A);
            break;
        case SDLK_ESCAPE:
            scene.Keys().Press(Key::Escape);
            break;
        case SDLK_SPACE:
            scene.Keys().Press(Key::Space);
            break;
        default:
            break;
    }
}

void InputMapper::HandleMouseButton(const SDL_MouseButtonEvent& button, TouchInput& touch) {
    // SDL can also report touches as made-up mouse events; letting them in would count one contact
    // twice.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const Vector2 at = MouseToPixels(static_cast<float>(button.x), static_cast<float>(button.y));
    lastMouse_ = at;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) return;
        if (IndexInUse(kMouseFinger)) return;  // a touch screen already holds finger 0
        mouseDown_ = true;
        touch.Press(kMouseFinger, at);
    } else if (mouseDown_) {
        // A release whose press was refused, or was already lifted by a focus loss, does not get
        // here.
        mouseDown_ = false;
        touch.Release(kMouseFinger, at);
    }
}

void InputMapper::HandleMouseMotion(const SDL_MouseMotionEvent& motion, TouchInput& touch) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    lastMouse_ = MouseToPixels(static_cast<float>(motion.x), static_cast<float>(motion.y));
    if (mouseDown_)
        touch.MoveTo(kMouseFinger, lastMouse_);
    else
        touch.Hover(lastMouse_);
}

void InputMapper::HandleWheel(const SDL_MouseWheelEvent& wheel, TouchInput& touch) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    float notches = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches != 0) touch.Wheel(notches);
}

void InputMapper::HandleTouch(const SDL_TouchFingerEvent& finger, TouchInput& touch) {
    const Vector2 at = TouchToPixels(finger.x, finger.y);
    int index = -1;
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].used && touches_[i].id == finger.fingerId) index = static_cast<int>(i);
    if (finger.type == SDL_FINGERDOWN) {
        // A second down for a contact already held is only a move, so it does not take another
        // slot.
        if (index >= 0) {
            touch.MoveTo(index, at);
            return;
        }
        index = FreeTouchIndex();
        if (index < 0) return;  // more contacts than fingers: ignored until one lifts
        touches_[static_cast<size_t>(index)] = {true, finger.fingerId};
        touch.Press(index, at);
        return;
    }
    // Contacts turned away when every finger was taken, or dropped on focus loss, have no slot and
    // stay ignored until a new down.
    if (index < 0) return;
    if (finger.type == SDL_FINGERMOTION) {
        touch.MoveTo(index, at);
    } else {
        touch.Release(index, at);
        touches_[static_cast<size_t>(index)] = {};
    }
}

bool InputMapper::IndexInUse(int index) const {
    if (index == kMouseFinger && mouseDown_) return true;
    return index >= 0 && index < static_cast<int>(touches_.size()) && touches_[static_cast<size_t>(index)].used;
}

// While the mouse is down slot 0 is passed over, so the first contact becomes finger 1.
int InputMapper::FreeTouchIndex() const {
    for (int i = 0; i < static_cast<int>(touches_.size()); ++i)
        if (!IndexInUse(i)) return i;
    return -1;
}

void InputMapper::LiftEverything(TouchInput& touch) {
    // The up events may not arrive once the focus is gone; any that do come later find no slot and
    // no held button.
    touch.ReleaseAll();
    mouseDown_ = false;
    touches_.fill({});
}

}  // namespace mf
