/*
 * Represents a rotation as four floats, x, y and z carrying the axis scaled by the sine of half
 * the angle and w the cosine. Rotations are built from angles or directions, chained with the
 * product, and applied to vectors with the second operator*. Applying and inverting assume unit
 * length, which the arithmetic does not enforce.
 */
#pragma once
// Rotations. Euler angles are degrees and apply about z first, then x, then y, which is
// the order the farm's authored rotations were written in.
#include "platform/vector.h"

namespace mf {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // The right operand turns first: (a * b) * v equals a * (b * v) for unit quaternions, so
    // swapping operands generally changes the result.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands q * v * inverse(q) into two cross products. For 90 degrees about y, u is (0, 0.707,
    // 0) and w is 0.707: v = (0, 0, 1) gives t = (1.414, 0, 0), and the sum is (1, 0, 0).
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components exactly, so q and its negation differ here although they are the same
    // rotation; Angle treats them as equal.
    constexpr bool operator==(const Quaternion&) const = default;

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion Normalized() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    Vector3 EulerAngles() const;  // each in [0, 360)
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static float Angle(Quaternion a, Quaternion b);  // degrees
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);  // normalised linear
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Blends by min(1, maxDegrees / angle), so it does not overshoot: 30 degrees allowed out of 90
    // gives a third of the way.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

}  // namespace mf
