#include "platform/quaternion.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
// Rotations whose unit forms' dot product is above this are taken as the same.
constexpr float kSameRotation = 0.999999f;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
// The turn about an axis whose squared length is exactly one. Normalising such an axis divides it
// by a magnitude of exactly one, which leaves it as it is: this is AngleAxis without that work.
Quaternion TurnAboutUnitAxis(float degrees, Vector3 axis) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // Most turns are about one of the world's axes, which are unit already.
    if (axis.SqrMagnitude() == 1) return TurnAboutUnitAxis(degrees, axis);
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    return TurnAboutUnitAxis(degrees, n);
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return TurnAboutUnitAxis(yDeg, Vector3::Up()) * TurnAboutUnitAxis(xDeg, Vector3::Right()) *
           TurnAboutUnitAxis(zDeg, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    const Quaternion q = Normalized();
    const float m12 = 2 * (q.y * q.z - q.w * q.x);  // -sin(x)
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sinX);
    if (std::fabs(sinX) < 0.9999f) {
        const float m02 = 2 * (q.x * q.z + q.w * q.y);
        const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        const float m10 = 2 * (q.x * q.y + q.w * q.z);
        const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole remaining turn on y.
        const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        const float m20 = 2 * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vector3::Right();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    const Vector3 c = Vector3::Cross(a, b);
    const float sinAngle = c.Magnitude();
    const float cosAngle = Vector3::Dot(a, b);
    if (sinAngle < 1e-6f) {
        if (cosAngle >= 0) return Identity();
        // Opposite directions: any axis at right angles will do.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    // The angle from both its sine and cosine: near 0 or 180 degrees a cosine alone (or 1 + cos)
    // has too few bits left in single precision.
    const float halfAngle = std::atan2(sinAngle, cosAngle) * 0.5f;
    const Vector3 axis = c / sinAngle;
    const float s = std::sin(halfAngle);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return d > kSameRotation ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

namespace {
// `b`, or the same rotation from a's side of the sphere, with its dot product with `a`.
struct NearSide {
    Quaternion b;
    float dot;
};
NearSide OnTheSideOf(Quaternion a, Quaternion b) {
    const float d = Quaternion::Dot(a, b);
    if (d < 0) return {{-b.x, -b.y, -b.z, -b.w}, -d};
    return {b, d};
}

// Far enough apart for the spherical blend: nearer, a linear one is as good and safer.
constexpr float kSlerpAbove = 0.9995f;

// The spherical blend of a and the near-side b, `theta` being the angle whose cosine is their dot
// product (clamped to one).
Quaternion SlerpThrough(Quaternion a, Quaternion b, float theta, float t) {
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}
}  // namespace

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const NearSide near = OnTheSideOf(a, b);
    if (near.dot > kSlerpAbove) return LerpUnclamped(a, near.b, t);
    return SlerpThrough(a, near.b, std::acos(std::min(near.dot, 1.0f)), t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Angle and then SlerpUnclamped, with the arc cosine both take worked out once where it is the same:
// when both rotations are of length exactly one, normalising leaves them as they are, so the angle's
// cosine is the blend's own.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float fromLength = std::sqrt(Dot(from, from)), toLength = std::sqrt(Dot(to, to));
    if (fromLength != 1 || toLength != 1) {
        const float angle = Angle(from, to);
        if (angle == 0) return to;
        return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
    }
    const float d = std::min(std::fabs(Dot(from, to)), 1.0f);
    if (d > kSameRotation) return to;
    const float theta = std::acos(d);
    const float t = std::min(1.0f, maxDegrees / (theta * 2.0f * kRadToDeg));
    const NearSide near = OnTheSideOf(from, to);
    if (near.dot > kSlerpAbove) return LerpUnclamped(from, near.b, t);
    return SlerpThrough(from, near.b, theta, t);
}

}  // namespace mf
