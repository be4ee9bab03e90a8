#include "math/math_u_rotation.h"

#include <limits>

#include "math/scalar_math.h"

namespace mf::MathU {
namespace {
constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }
// The true inverse, also for quaternions that have drifted off unit length.
Quaternion TrueInverse(Quaternion q) { return Scaled(q.Inverse(), 1 / Quaternion::Dot(q, q)); }
}  // namespace

Quaternion RotationSmoothDamp(Quaternion rot, Quaternion target, Quaternion& deriv, float time, float deltaTime) {
    if (deltaTime < kSmallestPositive) return rot;
    // q and -q are the same orientation; pick the one nearer rot so the smoothing takes the short way.
    if (!(Quaternion::Dot(rot, target) > 0)) target = Negated(target);
    const Quaternion smoothed{
        SmoothDamp(rot.x, target.x, deriv.x, time, deltaTime), SmoothDamp(rot.y, target.y, deriv.y, time, deltaTime),
        SmoothDamp(rot.z, target.z, deriv.z, time, deltaTime), SmoothDamp(rot.w, target.w, deriv.w, time, deltaTime)};
    const Quaternion result = smoothed.Normalized();
    // Keep the rate tangent to the unit sphere, or it would keep pushing the length off 1.
    const float along = Quaternion::Dot(deriv, result) / Quaternion::Dot(result, result);
    deriv = Sum(deriv, Scaled(result, -along));
    return result;
}

Quaternion AngVelToDeriv(Quaternion Current, Vector3 AngVel) {
    const Quaternion spin{AngVel.x, AngVel.y, AngVel.z, 0};
    return Scaled(spin * Current, 0.5f);
}

Vector3 DerivToAngVel(Quaternion Current, Quaternion Deriv) {
    const Quaternion spin = Deriv * TrueInverse(Current);
    return {2 * spin.x, 2 * spin.y, 2 * spin.z};
}

Quaternion IntegrateRotation(Quaternion Rotation, Vector3 AngularVelocity, float DeltaTime) {
    if (DeltaTime < kSmallestPositive) return Rotation;
    const Quaternion deriv = AngVelToDeriv(Rotation, AngularVelocity);
    return Sum(Rotation, Scaled(deriv, DeltaTime)).Normalized();
}

Quaternion LookRotationWithSameY(Vector3 curPos, Vector3 endPos) {
    Vector3 flat = endPos - curPos;
    flat.y = 0;
    if (flat == Vector3::Zero()) return Quaternion::Identity();
    return Quaternion::LookRotation(flat);
}

Quaternion LookRotationWithSameY(Vector3 curPos, Vector3 endPos, Vector3 up) {
    Vector3 flat = endPos - curPos;
    flat.y = 0;
    return Quaternion::LookRotation(flat, up);
}

}  // namespace mf::MathU
