#pragma once
// The rectangle of a HUD element, laid out inside its parent's rectangle.
//
// The element's scene object keeps its transform: the local position is where the element's pivot
// sits, in the parent's units, measured from the parent's pivot; local scale and rotation turn the
// rectangle about its pivot. The anchors are two points of the parent's rectangle (0…1 per axis);
// the element's size is the span between them plus `SizeDelta`, and its anchored position is the
// pivot's offset from the anchor reference point (the anchors' point blended by the pivot). Under a
// canvas the world position of an element is its pivot in screen pixels.
//
// Changing anchors, pivot or size keeps the anchored position of this element and of every element
// below it, so a corner-anchored button stays in its corner when the screen changes shape.
#include <cstdint>

#include "platform/component.h"
#include "platform/matrix4x4.h"
#include "platform/vector.h"

namespace mf {

class UiCanvas;

// An axis-aligned rectangle by its two corners.
struct UiArea {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
    Vector2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A rectangle's plane on the screen: its own x and y axes and its pivot in screen pixels, read from
// its local-to-screen matrix. Worked out once, it answers many points (a list of touch targets keeps
// one per element while the element holds still).
struct UiScreenFrame {
    Vector2 ex, ey, origin;
    float det = 0;

    static UiScreenFrame From(const Matrix4x4& toScreen);
    // Squashed to zero width or height: it contains nothing.
    bool IsFlat() const;
    // Whether a screen point, carried back into the rectangle's own units, falls inside `area`.
    bool Contains(Vector2 screenPoint, const UiArea& area) const;
};

class UiRect : public Component {
public:
    UiRect() = default;
    UiRect* AsUiRect() final { return this; }

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 SizeDelta() const { return sizeDelta_; }

    // All at once: anchors, pivot, anchored position and size delta.
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    // The size delta that gives this size under the current anchors.
    void SetSize(Vector2 size);

    // Own size in own units; for stretched anchors it follows the parent's size.
    virtual Vector2 Size() const;
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 anchoredPosition);

    // The rectangle in own units, around the pivot at (0, 0).
    UiArea LocalArea() const;
    // The pivot's world point: screen pixels under a canvas, z included.
    Vector3 ScreenPosition() const;
    // The four corners in screen pixels (bottom-left, top-left, top-right, bottom-right) and the
    // rectangle that bounds them.
    void ScreenCorners(Vector2 (&corners)[4]) const;
    UiArea ScreenArea() const;
    // Whether a screen point falls inside the rectangle, rotation and scale included. A rectangle
    // squashed to zero width or height contains nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The same with this element's local-to-screen matrix already at hand (a walk down the tree).
    bool ContainsScreenPoint(Vector2 screenPoint, const Matrix4x4& toScreen) const;

    // The nearest canvas at or above this element, or none.
    UiCanvas* Canvas() const;

    // Changes whenever a rectangle anywhere may have changed its size or pivot (its own settings or
    // a canvas following the screen); what was worked out from sizes still holds while it reads the
    // same, as long as no object changed parent.
    static uint64_t LayoutStamp() { return layoutStamp_; }

protected:
    static void MarkLayoutChanged() { ++layoutStamp_; }
    // Moves the children so they keep their anchored positions while this rectangle goes from the
    // old size and pivot to the current ones.
    void KeepChildrenAnchored(Vector2 oldSize, Vector2 oldPivot);

private:
    struct ParentFrame {
        Vector2 size;
        Vector2 pivot{0.5f, 0.5f};
    };
    ParentFrame ParentFrameNow() const;
    Vector2 AnchorReference(const ParentFrame& parent) const;
    Vector2 SizeIn(const ParentFrame& parent) const;
    // Applies a change to anchors, pivot or size delta, keeping anchored positions.
    template <class Change>
    void Relayout(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    static inline uint64_t layoutStamp_ = 0;
};

// The rectangle on an object as GetComponent<UiRect> finds it (the first not destroyed), asked of
// each component by a virtual call instead of a cast: layout and hit tests ask it of many objects.
UiRect* RectOf(const SceneObject& object);

}  // namespace mf
