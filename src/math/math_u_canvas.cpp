/*
 * Turns viewport points into pivot-relative canvas positions, and canvas elements back into world
 * points. The world-to-canvas route is the camera's viewport projection followed by the same pivot
 * shift.
 */
#include "math/math_u_canvas.h"

namespace mf::MathU {

Vector3 ViewportToCanvasPosition(const UiRect& canvas, Vector3 viewportPos) {
    const Vector2 size = canvas.Size();
    const Vector2 pivot = canvas.Pivot();
    // With a width of 800 and pivot x 0.5, viewport x 0.75 gives 600 - 400 = 200.
    return {viewportPos.x * size.x - size.x * pivot.x, viewportPos.y * size.y - size.y * pivot.y, viewportPos.z};
}

Vector3 WorldToCanvasPosition(const UiRect& canvas, const Camera& camera, Vector3 worldPos) {
    return ViewportToCanvasPosition(canvas, camera.WorldToViewportPoint(worldPos));
}

Vector3 CanvasToWorldPosition(const UiRect& canvas, const Camera& camera, float zOffset) {
    const Vector3 screen = canvas.ScreenPosition();
    return camera.ScreenToWorldPoint({screen.x, screen.y, screen.z + zOffset});
}

}  // namespace mf::MathU
