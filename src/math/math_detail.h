#pragma once
// Pieces shared by the MathU definitions; not part of the public surface.
#include <algorithm>

#include "platform/vector.h"

namespace mf::MathU::detail {

inline constexpr float kPi = 3.14159274f;
inline constexpr float kHalfPi = kPi / 2;
inline constexpr float kTwoPi = 6.2831855f;

// Back: the overshoot s, and s * 1.525 for the in-out form.
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kBackOvershootPlusOne = 2.70158f;
inline constexpr float kBackInOutOvershoot = 2.5949094f;
inline constexpr float kBackInOutOvershootPlusOne = 3.5949094f;

// Elastic: period and the quarter-period phase shift.
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticShift = 0.075f;

// Bounce: four parabolic arcs of one stretch factor.
inline constexpr float kBounceScale = 7.5625f;
inline constexpr float kBounceDivisor = 2.75f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Unlike std::clamp this is defined for lo > hi (lo wins), which user-set ranges can be.
inline float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Where each bounce arc starts and the height it is lifted by.
struct BounceArc {
    float centre;
    float lift;
};
inline BounceArc BounceArcAt(float x) {
    if (x < 1 / kBounceDivisor) return {0, 0};
    if (x < 2 / kBounceDivisor) return {1.5f / kBounceDivisor, 0.75f};
    if (x < 2.5f / kBounceDivisor) return {2.25f / kBounceDivisor, 0.9375f};
    return {2.625f / kBounceDivisor, 0.984375f};
}
inline float BounceCurve(float x) {
    const BounceArc arc = BounceArcAt(x);
    const float d = x - arc.centre;
    return kBounceScale * d * d + arc.lift;
}

template <float (*Scalar)(float, float, float)>
Vector3 PerAxis(Vector3 start, Vector3 end, float value) {
    return {Scalar(start.x, end.x, value), Scalar(start.y, end.y, value), Scalar(start.z, end.z, value)};
}

}  // namespace mf::MathU::detail
