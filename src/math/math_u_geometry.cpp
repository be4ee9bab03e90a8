/*
 * Answers distance, projection and direction questions about points, and builds a few special
 * values such as the empty box and a blended matrix. Nearest-point searches and sorting compare
 * squared distances, which keep the same order without a square root. Each function works from its
 * arguments alone; randomness comes in through the caller's Random.
 */
#include "math/math_u_geometry.h"

#include <cmath>
#include <limits>

#include "math/math_detail.h"

namespace mf::MathU {

int DistanceComparer::Compare(Vector3 x, Vector3 y) const {
    const float dx = (x - inputPos).SqrMagnitude();
    const float dy = (y - inputPos).SqrMagnitude();
    if (dx < dy) return -1;
    if (dx > dy) return 1;
    if (dx == dy) return 0;
    // Reaching this line means all three comparisons failed, which happens only when at least one
    // distance is NaN.
    const bool xIsNaN = std::isnan(dx), yIsNaN = std::isnan(dy);
    if (xIsNaN && yIsNaN) return 0;
    return xIsNaN ? -1 : 1;
}

DistanceComparer GetDistanceComparer(Vector3 inputPos) { return DistanceComparer(inputPos); }

Vector3 GetClosestVector(Vector3 location, std::span<const Vector3> destinations) {
    Vector3 closest = Vector3::Zero();
    float closestDistance = std::numeric_limits<float>::infinity();
    for (const Vector3& candidate : destinations) {
        const float distance = (candidate - location).SqrMagnitude();
        // Strictly less keeps the first of equals. A candidate at a NaN or infinite distance never
        // passes, so a list of nothing else also returns the zero vector.
        if (distance < closestDistance) {
            closestDistance = distance;
            closest = candidate;
        }
    }
    return closest;
}

Vector3 ProjectPointOnPlane(Vector3 point, const Plane& plane) {
    const Vector3 throughOrigin = point - plane.normal * Vector3::Dot(point, plane.normal);
    return throughOrigin + plane.normal * plane.distance;
}

Vector3 NearestPointLine(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    const Vector3 direction = (lineEnd - lineStart).Normalized();
    return lineStart + direction * Vector3::Dot(point - lineStart, direction);
}

Vector3 NearestPointSegment(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    const Vector3 span = lineEnd - lineStart;
    const float length = span.Magnitude();
    const Vector3 direction = span.Normalized();
    // The direction has unit length, so along is a distance, not a 0..1 factor: on a segment of
    // length 10, a projection of 14 is held at 10, the end point.
    const float along = detail::ClampTo(Vector3::Dot(point - lineStart, direction), 0, length);
    return lineStart + direction * along;
}

Bounds NegativeBounds() {
    // Built from centre and extents directly: going through min and max would give
    // centre = (inf + -inf) / 2, which is NaN.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Bounds bounds;
    bounds.center = Vector3::Zero();
    bounds.extents = Vector3(-kInfinity, -kInfinity, -kInfinity);
    return bounds;
}

// In YZ, angle 0 points along z and a quarter turn along y; the other two planes start from x.
Vector3 VectorFromAngle(float angle, AxisCombination axis) {
    const float c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
        case AxisCombination::XZ:
            return {c, 0, s};
        case AxisCombination::YZ:
            return {0, s, c};
        case AxisCombination::XY:
        default:
            return {c, s, 0};
    }
}

// For example, a draw of 0.25 gives radius 0.5, and the disc within that radius holds a quarter of
// the area.
Vector3 RandomInsideRadius(Random& random) {
    // The square root spreads the radius so that equal areas get equal odds.
    const float radius = std::sqrt(random.Value());
    const float angle = random.Range(0.0f, detail::kTwoPi);
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

// dir is the starting point, returned unchanged at t = 0. From there the point circles in XY at
// radius t, one turn per 2 pi of t, while z climbs by a tenth of t.
Vector3 SpiralInDirection(Vector3 dir, float t) {
    return {dir.x + t * std::sin(t), dir.y + t * std::cos(t), dir.z + t / 10};
}

// Blends element by element, so halfway between two rotations is generally not a pure rotation. A
// time outside 0..1 gives the nearer end.
Matrix4x4 MatrixLerp(const Matrix4x4& from, const Matrix4x4& to, float time) {
    const float t = detail::Clamp01(time);
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = from.m[i] + (to.m[i] - from.m[i]) * t;
    return result;
}

}  // namespace mf::MathU
