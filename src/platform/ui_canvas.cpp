/*
 * Keeps a canvas centred on the screen at a scale derived from the screen size and its settings.
 * Refresh leaves early when nothing moved; otherwise it works out scale and size, places the
 * object and re-anchors the children. A change takes two refreshes to settle: one applies it, the
 * next finds it in place and records the world stamp.
 */
#include "platform/ui_canvas.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/scene.h"
#include "platform/ui_system.h"

namespace mf {

float UiCanvas::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (measuresInPixels) return 1;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float match = std::fmin(std::fmax(matchHeight, 0.0f), 1.0f);
    // Blending logarithms gives the geometric mix. At reference 1080 by 1920 and match 0.5, a 2160
    // by 1920 screen gives logs 1 and 0, blended to 0.5, so the factor is about 1.41.
    const float widthRatio = std::log2(screenWidth / referenceResolution.x);
    const float heightRatio = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(widthRatio + (heightRatio - widthRatio) * match);
}

namespace {
// Bit for bit, so a cached result is only reused for exactly the inputs it came from.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

bool UiCanvas::ScaleInputs::SameAs(const ScaleInputs& other) const {
    return SameBits(screenWidth, other.screenWidth) && SameBits(screenHeight, other.screenHeight) &&
           SameBits(reference.x, other.reference.x) && SameBits(reference.y, other.reference.y) &&
           SameBits(match, other.match) && pixels == other.pixels;
}

// ScaleFactorFor reads the settings from the members, so `now` must carry their current values or
// the cache would be filed under the wrong inputs.
float UiCanvas::CurrentScaleFactor(const ScaleInputs& now) {
    if (!scaleKnown_ || !now.SameAs(scaleInputs_)) {
        scaleInputs_ = now;
        scaleForInputs_ = ScaleFactorFor(now.screenWidth, now.screenHeight);
        scaleKnown_ = true;
    }
    return scaleForInputs_;
}

void UiCanvas::Refresh() {
    const ScreenInfo& screen = GetScene().Screen();
    const ScaleInputs now{screen.width, screen.height, referenceResolution, matchHeight, measuresInPixels};
    // The stamp catches the object being moved from elsewhere, which the inputs alone would not
    // show.
    if (settled_ && settledStamp_ == Object().WorldStamp() && now.SameAs(scaleInputs_)) return;
    settled_ = false;
    const float scale = CurrentScaleFactor(now);
    const Vector2 size{screen.width / scale, screen.height / scale};
    const Vector3 centre{screen.width * 0.5f, screen.height * 0.5f, 0};
    const bool placed = Object().Position() == centre && Object().LocalScale() == Vector3(scale, scale, scale);
    if (placed && size == appliedSize_ && scale == appliedScale_) {
        settled_ = true;
        settledStamp_ = Object().WorldStamp();
        return;
    }

    // Saved before being overwritten, since the children are re-anchored from the old size to the
    // new one.
    const Vector2 oldSize = appliedSize_;
    appliedSize_ = size;
    appliedScale_ = scale;
    MarkLayoutChanged();
    Object().SetPosition(centre);
    Object().SetLocalScale({scale, scale, scale});
    KeepChildrenAnchored(oldSize, Pivot());
}

Vector2 UiCanvas::ScreenToCanvas(Vector2 screenPixels) const {
    // Canvas coordinates start at the pivot: the screen's centre maps to (0, 0), and at scale 2 a
    // point 100 pixels right of it maps to x = 50.
    const Vector3 local = Object().InverseTransformPoint(Vector3(screenPixels));
    return {local.x, local.y};
}

Vector2 UiCanvas::CanvasToScreen(Vector2 canvasPoint) const {
    const Vector3 world = Object().TransformPoint(Vector3(canvasPoint));
    return {world.x, world.y};
}

void UiCanvas::OnCreated() { Refresh(); }

void UiCanvas::OnEnabled() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->AddCanvas(this);
}

void UiCanvas::OnDisabled() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace mf
