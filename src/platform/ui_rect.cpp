/*
 * Turns anchors, pivot and size delta into a size and a place inside the parent's rectangle, and
 * tests screen points against the result. The anchored position is not stored: it is derived from
 * the object's local position and the parent's current size and pivot. A layout change therefore
 * has to read it first and write it back afterwards, which Relayout does for the element itself
 * and KeepChildrenAnchored for those below. Hit tests carry the screen point back into local units
 * rather than the rectangle out to the screen.
 */
#include "platform/ui_rect.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/ui_canvas.h"

namespace mf {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

UiRect* RectOf(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (UiRect* rect = component->AsUiRect(); rect && !component->IsDestroyed()) return rect;
    return nullptr;
}

UiScreenFrame UiScreenFrame::From(const Matrix4x4& toScreen) {
    // The HUD is flat, so the plane's x and y axes are what a point is measured against.
    UiScreenFrame frame;
    // MultiplyVector leaves the translation out, so `ex` and `ey` are the screen steps of one
    // local unit; the translation goes into `origin` alone.
    frame.ex = XY(toScreen.MultiplyVector(Vector3::Right()));
    frame.ey = XY(toScreen.MultiplyVector(Vector3::Up()));
    frame.det = frame.ex.x * frame.ey.y - frame.ex.y * frame.ey.x;
    frame.origin = XY(toScreen.MultiplyPoint3x4(Vector3::Zero()));
    return frame;
}

// `det` is the signed screen area of one local unit square, negative when mirrored, hence the
// fabs. Contains divides by it.
bool UiScreenFrame::IsFlat() const { return std::fabs(det) < 1e-9f; }

bool UiScreenFrame::Contains(Vector2 screenPoint, const UiArea& area) const {
    if (IsFlat()) return false;
    const Vector2 d = screenPoint - origin;
    // Solves d = local.x * ex + local.y * ey by Cramer's rule. At a plain scale of 2, `det` is 4
    // and d = (10, 6) gives (5, 3).
    const Vector2 local{(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
    return area.Contains(local);
}

UiRect::ParentFrame UiRect::ParentFrameNow() const {
    // Under a plain object the anchors have nothing to span: they all meet at its origin.
    const SceneObject* parent = Object().Parent();
    const UiRect* rect = parent ? RectOf(*parent) : nullptr;
    if (!rect) return {};
    return {rect->Size(), rect->Pivot()};
}

Vector2 UiRect::SizeIn(const ParentFrame& parent) const {
    // Anchors 0 and 1 across a parent 400 wide with a delta of -20 give 380; where the anchors
    // coincide, the delta alone is the size.
    return Mul(anchorMax_ - anchorMin_, parent.size) + sizeDelta_;
}

Vector2 UiRect::AnchorReference(const ParentFrame& parent) const {
    // Measured from the parent's pivot, as local positions are. For a parent 400 wide with pivot
    // 0.5 this is -200; anchors 0.25 and 0.75 then lie at -100 and 100, and an own pivot of 0
    // picks -100.
    const Vector2 parentMin = -Mul(parent.pivot, parent.size);
    const Vector2 low = parentMin + Mul(anchorMin_, parent.size);
    const Vector2 high = parentMin + Mul(anchorMax_, parent.size);
    return low + Mul(high - low, pivot_);
}

Vector2 UiRect::Size() const { return SizeIn(ParentFrameNow()); }

Vector2 UiRect::AnchoredPosition() const { return XY(Object().LocalPosition()) - AnchorReference(ParentFrameNow()); }

void UiRect::SetAnchoredPosition(Vector2 anchoredPosition) {
    const Vector2 local = anchoredPosition + AnchorReference(ParentFrameNow());
    const Vector3 old = Object().LocalPosition();
    // Layout is flat, so the object's z is carried over unchanged.
    Object().SetLocalPosition({local.x, local.y, old.z});
}

template <class Change>
void UiRect::Relayout(Change change) {
    // All three are read before change() runs, since afterwards the same calls would answer for
    // the new anchors, pivot and size.
    const Vector2 anchored = AnchoredPosition();
    const Vector2 oldSize = Size();
    const Vector2 oldPivot = pivot_;
    change();
    MarkLayoutChanged();
    SetAnchoredPosition(anchored);
    KeepChildrenAnchored(oldSize, oldPivot);
}

void UiRect::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    Relayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
        pivot_ = pivot;
        sizeDelta_ = sizeDelta;
    });
    // Has to follow Relayout, which has just put the old anchored position back under the new
    // anchors.
    SetAnchoredPosition(anchoredPosition);
}

void UiRect::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    Relayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void UiRect::SetPivot(Vector2 pivot) {
    Relayout([&] { pivot_ = pivot; });
}

void UiRect::SetSizeDelta(Vector2 sizeDelta) {
    Relayout([&] { sizeDelta_ = sizeDelta; });
}

void UiRect::SetSize(Vector2 size) {
    const ParentFrame parent = ParentFrameNow();
    // SizeIn solved for the delta: a size of 250 over anchors spanning 200 stores 50. With spread
    // anchors the size still follows later changes of the parent.
    SetSizeDelta(size - Mul(anchorMax_ - anchorMin_, parent.size));
}

void UiRect::KeepChildrenAnchored(Vector2 oldSize, Vector2 oldPivot) {
    const ParentFrame before{oldSize, oldPivot};
    const ParentFrame after{Size(), pivot_};
    // Also ends the descent: a child whose anchors coincide keeps its size, so nothing below it
    // has to move.
    if (before.size == after.size && before.pivot == after.pivot) return;
    for (SceneObject* child : Object().Children()) {
        UiRect* rect = RectOf(*child);
        if (!rect || dynamic_cast<UiCanvas*>(rect)) continue;  // a canvas places itself
        // The child's position still belongs to the old frame here, so it is read against `before`
        // and written back against `after`.
        const Vector2 anchored = XY(child->LocalPosition()) - rect->AnchorReference(before);
        const Vector2 local = anchored + rect->AnchorReference(after);
        child->SetLocalPosition({local.x, local.y, child->LocalPosition().z});
        // The child's Size() already answers for the new parent, so its old size is worked out
        // from `before`. Its own pivot has not changed.
        rect->KeepChildrenAnchored(rect->SizeIn(before), rect->pivot_);
    }
}

UiArea UiRect::LocalArea() const {
    const Vector2 size = Size();
    const Vector2 min = -Mul(pivot_, size);
    return {min, min + size};
}

Vector3 UiRect::ScreenPosition() const { return Object().Position(); }

void UiRect::ScreenCorners(Vector2 (&corners)[4]) const {
    const UiArea area = LocalArea();
    const Matrix4x4 toScreen = Object().LocalToWorld();
    const Vector2 local[4] = {area.min, {area.min.x, area.max.y}, area.max, {area.max.x, area.min.y}};
    for (int i = 0; i < 4; ++i) corners[i] = XY(toScreen.MultiplyPoint3x4(Vector3(local[i])));
}

UiArea UiRect::ScreenArea() const {
    Vector2 corners[4];
    ScreenCorners(corners);
    // Starts from a real corner, so the bounds don't take in the screen's origin by mistake. For a
    // rotated rectangle they are larger than the shape itself.
    UiArea area{corners[0], corners[0]};
    for (const Vector2& c : corners) {
        area.min = {std::fmin(area.min.x, c.x), std::fmin(area.min.y, c.y)};
        area.max = {std::fmax(area.max.x, c.x), std::fmax(area.max.y, c.y)};
    }
    return area;
}

bool UiRect::ContainsScreenPoint(Vector2 screenPoint) const {
    return ContainsScreenPoint(screenPoint, Object().LocalToWorld());
}

bool UiRect::ContainsScreenPoint(Vector2 screenPoint, const Matrix4x4& toScreen) const {
    // Work in the rectangle's own plane: carry the screen point back through the transform.
    const UiScreenFrame frame = UiScreenFrame::From(toScreen);
    // Contains tests for flatness too; asking here first spares working out the local area.
    return !frame.IsFlat() && frame.Contains(screenPoint, LocalArea());
}

UiCanvas* UiRect::Canvas() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (UiCanvas* canvas = o->GetComponent<UiCanvas>()) return canvas;
    return nullptr;
}

}  // namespace mf
