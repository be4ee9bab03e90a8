#include "backend/input_mapper.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/touch.h"

namespace mf {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kPinchFingers[2] = {0, 1};

}  // namespace

void InputMapper::SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize) {
    windowSize_ = {std::max(1.0f, windowSize.x), std::max(1.0f, windowSize.y)};
    drawableSize_ = {std::max(1.0f, drawableSize.x), std::max(1.0f, drawableSize.y)};
}

Vector2 InputMapper::MouseToPixels(float x, float y) const {
    const float scaleX = drawableSize_.x / windowSize_.x, scaleY = drawableSize_.y / windowSize_.y;
    return {x * scaleX, drawableSize_.y - y * scaleY};
}

Vector2 InputMapper::TouchToPixels(float x, float y) const { return {x * drawableSize_.x, (1 - y) * drawableSize_.y}; }

void InputMapper::Handle(const SDL_Event& event, Scene& scene) {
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
            HandleWheel(event.wheel);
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
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const Vector2 at = MouseToPixels(static_cast<float>(button.x), static_cast<float>(button.y));
    lastMouse_ = at;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) return;
        if (pinch_.active || pinch_.starting) EndPinch(touch);  // a click ends a wheel zoom
        if (IndexInUse(kMouseFinger)) return;                   // a touch screen already holds finger 0
        mouseDown_ = true;
        touch.Press(kMouseFinger, at);
    } else if (mouseDown_) {
        mouseDown_ = false;
        touch.Release(kMouseFinger, at);
    }
}

void InputMapper::HandleMouseMotion(const SDL_MouseMotionEvent& motion, TouchInput& touch) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    lastMouse_ = MouseToPixels(static_cast<float>(motion.x), static_cast<float>(motion.y));
    if (mouseDown_) touch.MoveTo(kMouseFinger, lastMouse_);
}

void InputMapper::HandleWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID || mouseDown_) return;
    if (IndexInUse(kPinchFingers[0]) && !pinch_.active && !pinch_.starting) return;
    if (IndexInUse(kPinchFingers[1]) && !pinch_.active && !pinch_.starting) return;
    float notches = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;
    if (!pinch_.active && !pinch_.starting) {
        int mouseX = 0, mouseY = 0;
        SDL_GetMouseState(&mouseX, &mouseY);
        pinch_ = WheelPinch{};
        pinch_.distance = StartDistance();
        pinch_.centre = MouseToPixels(static_cast<float>(mouseX), static_cast<float>(mouseY));
        // Both fingers start on the screen even when the cursor is near its edge.
        const float half = pinch_.distance * 0.5f;
        if (drawableSize_.x > pinch_.distance)
            pinch_.centre.x = std::clamp(pinch_.centre.x, half, drawableSize_.x - half);
        pinch_.starting = true;
    }
    pinch_.pendingSpread += notches * kSpreadPerNotch;
    pinch_.stillFrames = 0;
}

void InputMapper::HandleTouch(const SDL_TouchFingerEvent& finger, TouchInput& touch) {
    const Vector2 at = TouchToPixels(finger.x, finger.y);
    int index = -1;
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].used && touches_[i].id == finger.fingerId) index = static_cast<int>(i);
    if (finger.type == SDL_FINGERDOWN) {
        if (index >= 0) {
            touch.MoveTo(index, at);
            return;
        }
        if (pinch_.active || pinch_.starting) EndPinch(touch);
        index = FreeTouchIndex();
        if (index < 0) return;  // more contacts than fingers: ignored until one lifts
        touches_[static_cast<size_t>(index)] = {true, finger.fingerId};
        touch.Press(index, at);
        return;
    }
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
    if ((pinch_.active || pinch_.starting) && (index == kPinchFingers[0] || index == kPinchFingers[1])) return true;
    return index >= 0 && index < static_cast<int>(touches_.size()) && touches_[static_cast<size_t>(index)].used;
}

int InputMapper::FreeTouchIndex() const {
    for (int i = 0; i < static_cast<int>(touches_.size()); ++i)
        if (!IndexInUse(i)) return i;
    return -1;
}

void InputMapper::LiftEverything(TouchInput& touch) {
    touch.ReleaseAll();
    mouseDown_ = false;
    pinch_ = WheelPinch{};
    touches_.fill({});
}

void InputMapper::EndPinch(TouchInput& touch) {
    if (pinch_.active) {
        touch.Release(kPinchFingers[0]);
        touch.Release(kPinchFingers[1]);
    }
    pinch_ = WheelPinch{};
}

float InputMapper::StartDistance() const {
    return std::max(2 * kClosestDistance, std::min(drawableSize_.x, drawableSize_.y) / 3);
}

float InputMapper::WidestDistance() const {
    return std::max(StartDistance() + 4 * kSpreadPerNotch, 1.5f * std::max(drawableSize_.x, drawableSize_.y));
}

void InputMapper::StepPinch(TouchInput& touch) {
    if (std::fabs(pinch_.pendingSpread) < kSmallestStep) {
        if (++pinch_.stillFrames > kFramesBeforeLift) EndPinch(touch);
        return;
    }
    const float step = std::clamp(pinch_.pendingSpread, -kLargestStep, kLargestStep);
    // Fingers about to meet, or spread far past the screen, end this gesture; the next notch
    // starts a fresh one.
    const float next = pinch_.distance + step;
    if (next < kClosestDistance || next > WidestDistance()) {
        EndPinch(touch);
        return;
    }
    pinch_.pendingSpread -= step;
    pinch_.distance = next;
    pinch_.stillFrames = 0;
    const Vector2 half{next * 0.5f, 0};
    touch.MoveTo(kPinchFingers[0], pinch_.centre - half);
    touch.MoveTo(kPinchFingers[1], pinch_.centre + half);
}

void InputMapper::EndOfEvents(Scene& scene) {
    TouchInput* touch = scene.Service<TouchInput>();
    if (!touch) return;
    if (pinch_.starting) {
        // Both fingers touch down in the same frame, so neither grabs anything and the game
        // measures the pinch from their distance; they start moving in the next frame.
        const Vector2 half{pinch_.distance * 0.5f, 0};
        touch->Press(kPinchFingers[0], pinch_.centre - half);
        touch->Press(kPinchFingers[1], pinch_.centre + half);
        pinch_.starting = false;
        pinch_.active = true;
        return;
    }
    if (pinch_.active) StepPinch(*touch);
}

}  // namespace mf
