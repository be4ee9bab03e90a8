#pragma once
// Cubic Bézier paths and arcs for things that fly: boxes out of the pipe, chunks to the HUD.
// t is not clamped unless a comment says so.
#include "platform/vector.h"

namespace mf::MathU {

Vector3 Blerp(Vector3 startPos, Vector3 endPos, Vector3 controlPoint1, Vector3 controlPoint2, float t);
// Both control points at height controlPointY, a quarter and three quarters of the way across.
Vector3 Blerp(Vector3 startPos, Vector3 endPos, float controlPointY, float t);
// Both control points a quarter and three quarters of the way along, lifted by yOffset.
// Mind the argument order: start, yOffset, end, t.
Vector3 Blerp(Vector3 startPos, float yOffset, Vector3 endPos, float t);

// A throw from start to end that peaks `height` above the straight line at t = 0.5. The ground
// track uses t clamped to 0..1; the arc uses t as given.
Vector3 Parabola(Vector3 start, Vector3 end, float height, float t);
Vector2 Parabola(Vector2 start, Vector2 end, float height, float t);

}  // namespace mf::MathU
