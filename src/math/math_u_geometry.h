#pragma once
// MathU's points, lines and planes.
#include <cstdint>
#include <span>

#include "platform/bounds.h"
#include "platform/matrix4x4.h"
#include "platform/plane.h"
#include "platform/random.h"

namespace mf::MathU {

enum class AxisCombination : int32_t { XY = 0, YZ = 1, XZ = 2 };

// Orders points by their distance from inputPos, nearest first. Compare follows the three-way
// contract (negative, zero, positive); the call operator is the "less" that std::sort wants.
struct DistanceComparer {
    Vector3 inputPos;

    explicit DistanceComparer(Vector3 inputPos_) : inputPos(inputPos_) {}
    // A NaN distance sorts before every number and equals another NaN, so sorting stays a strict
    // weak ordering even with broken points in the list.
    int Compare(Vector3 x, Vector3 y) const;
    bool operator()(Vector3 x, Vector3 y) const { return Compare(x, y) < 0; }
};
DistanceComparer GetDistanceComparer(Vector3 inputPos);

// The element nearest to location (the first of equals); the zero vector for an empty list.
Vector3 GetClosestVector(Vector3 location, std::span<const Vector3> destinations);

Vector3 ProjectPointOnPlane(Vector3 point, const Plane& plane);
// The foot of the perpendicular from point on the infinite line through the two points.
Vector3 NearestPointLine(Vector3 lineStart, Vector3 lineEnd, Vector3 point);
// The same, kept between the segment's ends.
Vector3 NearestPointSegment(Vector3 lineStart, Vector3 lineEnd, Vector3 point);

// A box with min at +infinity and max at -infinity: it contains nothing, and the first point it
// encapsulates becomes the whole box.
Bounds NegativeBounds();

// A unit vector at `angle` radians in the plane of the two axes.
Vector3 VectorFromAngle(float angle, AxisCombination axis);
// Uniform over the unit disc in the XZ plane (y = 0).
Vector3 RandomInsideRadius(Random& random);
Vector3 SpiralInDirection(Vector3 dir, float t);

Matrix4x4 MatrixLerp(const Matrix4x4& from, const Matrix4x4& to, float time);

}  // namespace mf::MathU
