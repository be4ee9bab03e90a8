/*
 * Scrolls a column of rows inside a window by dragging. Touch events set the scroll, and
 * LayOutRows stacks the rows and clamps it, both after a drag step and on every frame, so added or
 * removed rows are picked up without a call. One finger at a time owns the drag, from its press
 * inside the window until it lifts.
 */
#include "farm/shop_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/touch.h"
#include "platform/ui_rect.h"
#include "platform/ui_system.h"

namespace mf {

void ShopList::OnFirstFrame() {
    if (TouchInput* touch = GetScene().Service<TouchInput>()) {
        touch->OnFingerDown.Add(this, &ShopList::FingerDown);
        touch->OnFingerUpdate.Add(this, &ShopList::FingerUpdate);
        touch->OnFingerUp.Add(this, &ShopList::FingerUp);
    }
}

void ShopList::OnDestroyed() {
    if (TouchInput* touch = GetScene().Service<TouchInput>()) {
        touch->OnFingerDown.Remove(this, &ShopList::FingerDown);
        touch->OnFingerUpdate.Remove(this, &ShopList::FingerUpdate);
        touch->OnFingerUp.Remove(this, &ShopList::FingerUp);
    }
}

void ShopList::OnEveryFrame() { LayOutRows(); }

void ShopList::LayOutRows() {
    UiRect* rows = content.Get();
    if (!rows) return;
    // Rows stack downwards from 0: with a height of 100 they stand at 0, -100 and -200.
    float top = 0;
    for (SceneObject* row : rows->Object().Children()) {
        row->SetLocalPosition({0, top, 0});
        top -= rowHeight;
    }
    scroll_ = std::clamp(scroll_, 0.0f, LongestScroll());
    rows->SetAnchoredPosition({0, scroll_});
}

float ShopList::LongestScroll() const {
    const UiRect* rows = content.Get();
    const UiRect* window = viewport.Get();
    if (!rows || !window) return 0;
    const float listHeight = rowHeight * static_cast<float>(rows->Object().ChildCount());
    // Ten rows of 100 in a window of 600 can scroll 400; a list shorter than its window can't
    // scroll at all.
    return std::max(0.0f, listHeight - window->Size().y);
}

void ShopList::SetScroll(float scroll) {
    scroll_ = scroll;
    LayOutRows();
}

float ShopList::CanvasUnitsPerPixel() const {
    const UiRect* window = viewport.Get();
    if (!window) return 1;
    const float pixels = window->ScreenArea().Size().y;
    // A window 600 units tall that covers 300 pixels gives 2, so a drag of 50 pixels scrolls 100
    // units.
    return pixels > 0 ? window->Size().y / pixels : 1;
}

void ShopList::FingerDown(Finger& finger) {
    const UiRect* window = viewport.Get();
    // A second finger is ignored while the first is down, and a hidden window takes none.
    if (scrollingFinger_ >= 0 || !window || !window->Object().ActiveInHierarchy()) return;
    if (!window->ContainsScreenPoint(finger.position)) return;
    scrollingFinger_ = finger.index;
    scrolling_ = false;
    scrollAtDown_ = scroll_;
}

void ShopList::FingerUpdate(Finger& finger) {
    if (finger.index != scrollingFinger_) return;
    const float dragged = finger.position.y - finger.startPosition.y;
    if (!scrolling_ && std::fabs(dragged) >= scrollThresholdPixels) {
        scrolling_ = true;
        // Past the threshold the touch is a scroll, so the press it began on a row's button is
        // called off.
        if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->CancelPress(finger.index);
    }
    // Pixels grow upwards, as the canvas does: dragging up brings the lower rows into view.
    if (scrolling_) SetScroll(scrollAtDown_ + dragged * CanvasUnitsPerPixel());
}

// Checks only the index, so the finger is released even if the window was hidden or left during
// the drag.
void ShopList::FingerUp(Finger& finger) {
    if (finger.index == scrollingFinger_) scrollingFinger_ = -1;
}

}  // namespace mf
