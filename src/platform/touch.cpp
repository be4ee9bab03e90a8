/*
 * Turns queued presses, moves and releases into finger events, one batch per touch stage. Sources
 * only append to the queue; DispatchInput applies it, measures the fingers, raises downs, updates
 * and ups, and then frees the lifted ones. Finger objects live in a fixed slot array, and
 * touching_ points at the used slots in touch-down order, so a finger's address holds until it
 * lifts. Wheel and hover input skip the queue and are raised last.
 */
#include "platform/touch.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/camera.h"
#include "platform/ui_system.h"

namespace mf {

namespace {
// Compares bits, so 0.0 and -0.0 count as different; that costs only a second hit test.
bool SamePoint(Vector2 a, Vector2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}
}  // namespace

float ScaledUnitsPerPixel(const ScreenInfo& screen) {
    // A window that reports no height yet must not blow the deltas up.
    return screen.height > 0 ? kReferenceScreenHeight / screen.height : 1.0f;
}

std::optional<Ray> Finger::CameraRay() const {
    if (!scene) return std::nullopt;
    const Camera* camera = Camera::Main(*scene);
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(Vector3(position));
}

Pinch MeasurePinch(const Finger& a, const Finger& b) {
    Pinch pinch;
    pinch.distance = Vector2::Distance(a.position, b.position);
    pinch.lastDistance = Vector2::Distance(a.lastPosition, b.lastPosition);
    // Nearly coincident fingers would make the ratio explode or divide by zero, so the scale stays
    // 1. Otherwise 100 pixels growing to 150 gives 1.5.
    constexpr float kTooClose = 1e-3f;
    pinch.scale =
        pinch.distance > kTooClose && pinch.lastDistance > kTooClose ? pinch.distance / pinch.lastDistance : 1.0f;
    pinch.centre = (a.position + b.position) * 0.5f;
    pinch.lastCentre = (a.lastPosition + b.lastPosition) * 0.5f;
    return pinch;
}

TouchInput::TouchInput(Scene& scene) : scene_(scene) {
    // No more than kMaxFingers slots exist, so this list never has to grow later.
    touching_.reserve(kMaxFingers);
    queue_.reserve(64);
    scene_.Provide<TouchInput>(this);
    scene_.AddFrameSystem(this);
}

TouchInput::~TouchInput() {
    scene_.RemoveFrameSystem(this);
    // Another TouchInput may have been provided since; only this one's own registration is
    // withdrawn.
    if (scene_.Service<TouchInput>() == this) scene_.Provide<TouchInput>(nullptr);
}

void TouchInput::Press(int index, Vector2 pixels) { queue_.push_back({RawKind::Press, index, pixels, true}); }
void TouchInput::MoveTo(int index, Vector2 pixels) { queue_.push_back({RawKind::Move, index, pixels, true}); }
// Without pixels the finger lifts at its last known position.
void TouchInput::Release(int index) { queue_.push_back({RawKind::Release, index, {}, false}); }
void TouchInput::Release(int index, Vector2 pixels) { queue_.push_back({RawKind::Release, index, pixels, true}); }

void TouchInput::Wheel(float notches) { pendingWheel_ += notches; }
void TouchInput::Hover(Vector2 pixels) { pendingHover_ = pixels; }

void TouchInput::ReleaseAll() {
    for (const Finger* f : touching_) Release(f->index);
    // Presses still waiting in the queue are lifted right after they land.
    const size_t waiting = queue_.size();
    for (size_t i = 0; i < waiting; ++i)
        if (queue_[i].kind == RawKind::Press) Release(queue_[i].index);
}

Finger* TouchInput::FindFinger(int index) const {
    for (Finger* f : touching_)
        if (f->index == index) return f;
    return nullptr;
}

std::optional<Pinch> TouchInput::CurrentPinch() const {
    if (touching_.size() < 2) return std::nullopt;
    return MeasurePinch(*touching_[0], *touching_[1]);
}

void TouchInput::DispatchInput() {
    BeginStage();
    const size_t applied = ApplyQueuedTouches();
    // Applied touches leave the queue before any handler runs, so what a handler queues waits for
    // the next stage.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    if (!touching_.empty()) {
        MeasureFingers(ScaledUnitsPerPixel(scene_.Screen()), scene_.Time().DeltaTime());
        RaiseDowns();
        RaiseUpdates();
        RaiseUps();
        FreeLiftedFingers();
    }
    RaiseWheel();
    RaiseHover();
}

void TouchInput::RaiseHover() {
    if (!pendingHover_) return;
    const Vector2 at = *pendingHover_;
    // Dropped even while a finger touches, so an old position does not surface after the lift.
    pendingHover_.reset();
    if (touching_.empty()) OnHover.Raise(at);
}

void TouchInput::RaiseWheel() {
    if (pendingWheel_ == 0) return;
    const float notches = pendingWheel_;
    // Cleared before raising, so notches added by a handler are kept for the next stage.
    pendingWheel_ = 0;
    OnWheel.Raise(notches);
}

// Must run before the queue is applied: lastPosition has to hold the previous stage's end. wentUp
// needs no reset, as lifted fingers have already left the list.
void TouchInput::BeginStage() {
    for (Finger* f : touching_) {
        f->lastPosition = f->position;
        f->wentDown = false;
    }
}

// Applies queued touches until one would need a finger to touch down twice in this stage; that one
// and the rest wait for the next stage. Returns how many were applied.
size_t TouchInput::ApplyQueuedTouches() {
    size_t i = 0;
    for (; i < queue_.size(); ++i)
        if (!ApplyTouch(queue_[i])) break;
    return i;
}

bool TouchInput::ApplyTouch(const RawTouch& touch) {
    Finger* finger = FindFinger(touch.index);
    // For a queued press, release, press of one finger, the first two are applied here and the
    // third returns false, so it opens the next stage.
    if (finger && finger->wentUp) {
        // Lifted earlier in this stage: a new press waits, anything else is stale.
        return touch.kind != RawKind::Press;
    }
    switch (touch.kind) {
        case RawKind::Press:
            // The finger keeps its start position and age, so a repeated press acts as a move.
            if (finger) {
                finger->position = touch.pixels;
                return true;
            }
            // With every slot taken the press is still consumed, and the later moves and release
            // of that finger find nothing to act on.
            if (Finger* fresh = TakeFreeSlot()) {
                *fresh = Finger{};
                fresh->index = touch.index;
                fresh->position = fresh->lastPosition = fresh->startPosition = touch.pixels;
                fresh->wentDown = true;
                fresh->scene = &scene_;
                touching_.push_back(fresh);
            }
            return true;
        case RawKind::Move:
            if (finger) finger->position = touch.pixels;
            return true;
        case RawKind::Release:
            if (finger) {
                if (touch.hasPixels) finger->position = touch.pixels;
                // Only marked here; the finger stays listed so that it still gets its last update
                // and its up event.
                finger->wentUp = true;
            }
            return true;
    }
    return true;
}

Finger* TouchInput::TakeFreeSlot() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slotUsed_[i]) {
            slotUsed_[i] = true;
            return &slots_[i];
        }
    return nullptr;
}

// Runs after the whole queue is applied, so handlers see final positions. A finger pressed and
// lifted in one stage has age 0 and can still be a tap.
void TouchInput::MeasureFingers(float unitsPerPixel, float dt) {
    for (Finger* f : touching_) {
        if (!f->wentDown) f->age += dt;
        f->scaledDelta = f->PixelDelta() * unitsPerPixel;
        f->overUi = OverUi(f->position);
        // A finger that has not moved since it touched down asks the same question twice.
        if (f->wentDown)
            f->startedOverUi = SamePoint(f->startPosition, f->position) ? f->overUi : OverUi(f->startPosition);
        // Straight-line distance from the start, not the path length. On a screen 960 pixels high
        // a pixel is 2 units, so 12 pixels (24) can be a tap and 13 (26) cannot.
        const float travelled = Vector2::Distance(f->position, f->startPosition) * unitsPerPixel;
        f->tap = f->wentUp && f->age <= kTapSeconds && travelled <= kTapScaledDistance;
    }
}

bool TouchInput::OverUi(Vector2 pixels) const {
    UiSystem* ui = scene_.Service<UiSystem>();
    return ui && ui->IsOverUi(pixels);
}

// Index loops throughout: handlers may read the list, and the list holds still during the stage.
void TouchInput::RaiseDowns() {
    UiSystem* ui = scene_.Service<UiSystem>();
    for (size_t i = 0; i < touching_.size(); ++i) {
        Finger& f = *touching_[i];
        if (!f.wentDown) continue;
        // The HUD hears of the press before the event's handlers do, and likewise of the lift in
        // RaiseUps.
        if (ui) ui->FingerPressed(f);
        OnFingerDown.Raise(f);
    }
}

void TouchInput::RaiseUpdates() {
    for (size_t i = 0; i < touching_.size(); ++i) OnFingerUpdate.Raise(*touching_[i]);
}

void TouchInput::RaiseUps() {
    UiSystem* ui = scene_.Service<UiSystem>();
    for (size_t i = 0; i < touching_.size(); ++i) {
        Finger& f = *touching_[i];
        if (!f.wentUp) continue;
        if (ui) ui->FingerLifted(f);
        OnFingerUp.Raise(f);
    }
}

void TouchInput::FreeLiftedFingers() {
    // The pointer's offset into slots_ is the slot's number. Slots are released before the erase,
    // which drops the pointers needed to find them.
    for (Finger* f : touching_)
        if (f->wentUp) slotUsed_[static_cast<size_t>(f - slots_.data())] = false;
    std::erase_if(touching_, [](const Finger* f) { return f->wentUp; });
}

}  // namespace mf
