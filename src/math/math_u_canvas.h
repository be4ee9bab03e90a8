#pragma once
// Conversions between the world, the camera's viewport and HUD canvas positions. They run every
// frame in the tutorial and the chunk flights, and allocate nothing.
#include "platform/camera.h"
#include "platform/ui_rect.h"

namespace mf::MathU {

// A viewport point (0..1 across the view, z the depth) as a position relative to the canvas
// rectangle's pivot, in the canvas's units; z passes through.
Vector3 ViewportToCanvasPosition(const UiRect& canvas, Vector3 viewportPos);
// Where a world point shows on the canvas: the tutorial pins its holes and hand to objects with it.
Vector3 WorldToCanvasPosition(const UiRect& canvas, const Camera& camera, Vector3 worldPos);
// The world point just in front of the camera behind a HUD element: under the element's screen
// position, at its depth plus zOffset. Flying chunks end there.
Vector3 CanvasToWorldPosition(const UiRect& canvas, const Camera& camera, float zOffset);

}  // namespace mf::MathU
