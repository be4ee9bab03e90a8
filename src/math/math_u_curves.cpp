/*
 * Evaluates cubic Bézier paths and parabolic throws at a given t. The shorter Blerp forms place
 * the two control points and hand over to the four-point form, which does the weighting. Both
 * Parabola overloads add one shared height term to a straight track.
 */
#include "math/math_u_curves.h"

namespace mf::MathU {
namespace {
constexpr float kFirstControl = 0.25f;
constexpr float kSecondControl = 0.75f;

// Zero at t = 0 and t = 1, and exactly height at 0.5: -height + 2 * height.
float Arc(float height, float t) { return -4 * height * t * t + 4 * height * t; }
}  // namespace

Vector3 Blerp(Vector3 startPos, Vector3 endPos, Vector3 controlPoint1, Vector3 controlPoint2, float t) {
    const float s = 1 - t;
    return startPos * (s * s * s) + controlPoint1 * (3 * s * s * t) + controlPoint2 * (3 * s * t * t) +
           endPos * (t * t * t);
}

Vector3 Blerp(Vector3 startPos, Vector3 endPos, float controlPointY, float t) {
    Vector3 first = Vector3::LerpUnclamped(startPos, endPos, kFirstControl);
    Vector3 second = Vector3::LerpUnclamped(startPos, endPos, kSecondControl);
    first.y = controlPointY;
    second.y = controlPointY;
    return Blerp(startPos, endPos, first, second, t);
}

Vector3 Blerp(Vector3 startPos, float yOffset, Vector3 endPos, float t) {
    const Vector3 lift(0, yOffset, 0);
    return Blerp(startPos, endPos, Vector3::LerpUnclamped(startPos, endPos, kFirstControl) + lift,
                 Vector3::LerpUnclamped(startPos, endPos, kSecondControl) + lift, t);
}

Vector3 Parabola(Vector3 start, Vector3 end, float height, float t) {
    Vector3 point = Vector3::Lerp(start, end, t);
    // Past the end the track stands still while the arc keeps falling: height 2 at t = 1.5 adds
    // -18 + 12 = -6.
    point.y += Arc(height, t);
    return point;
}

Vector2 Parabola(Vector2 start, Vector2 end, float height, float t) {
    Vector2 point = Vector2::Lerp(start, end, t);
    point.y += Arc(height, t);
    return point;
}

}  // namespace mf::MathU
