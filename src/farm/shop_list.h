#pragma once
// The shop's list of rows: it stacks the rows from the top of its viewport, one under the other,
// and a finger dragged up or down inside the viewport scrolls them. A finger that scrolls lets go of
// the buy button it touched down on, so a scroll never buys anything.
#include "platform/component.h"
#include "platform/handle.h"

namespace mf {

struct Finger;
class UiRect;

class ShopList : public Component {
public:
    Handle<UiRect> viewport;  // the visible window, masked
    Handle<UiRect> content;   // the rows' parent, moved by the scroll
    float rowHeight = 180;    // canvas units from one row's top to the next
    // How far (pixels) a finger moves before it counts as scrolling rather than pressing.
    float scrollThresholdPixels = 18;

    // Canvas units the content is scrolled up by: 0 shows the first row at the top.
    float Scroll() const { return scroll_; }
    float LongestScroll() const;
    void SetScroll(float scroll);

protected:
    void OnFirstFrame() override;
    void OnEveryFrame() override;
    void OnDestroyed() override;

private:
    void FingerDown(Finger& finger);
    void FingerUpdate(Finger& finger);
    void FingerUp(Finger& finger);
    void LayOutRows();
    float CanvasUnitsPerPixel() const;

    float scroll_ = 0;
    int scrollingFinger_ = -1;
    bool scrolling_ = false;
    float scrollAtDown_ = 0;
};

}  // namespace mf
