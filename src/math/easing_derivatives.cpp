/*
 * Gives the slopes of the easing curves, each worked out by hand from the matching formula in
 * easing.cpp. A change to a curve or to its branch points therefore has to be repeated here. The
 * results scale with the change, end - start, and are per unit of normalised time, so a speed per
 * second also needs dividing by the duration. As with the curves, the float forms do the work, the
 * Vector3 forms apply them per axis, and no state is kept.
 */
#include <cmath>

#include "math/easing.h"
#include "math/math_detail.h"

namespace mf::MathU {
using namespace detail;

namespace {
// 10 ln 2 and 5 ln 2: the growth rates of 2^(10x), the second for the halved in-out kinds.
constexpr float kTenLn2 = 10 * NATURAL_LOG_OF_2;
constexpr float kFiveLn2 = 5 * NATURAL_LOG_OF_2;

// The elastic curves have their own copy of this phase, local to easing.cpp. The two must stay
// equal or the slopes no longer belong to the curves.
float ElasticPhase(float x) { return (x - kElasticShift) * kTwoPi / kElasticPeriod; }
constexpr float kElasticPhaseRate = kTwoPi / kElasticPeriod;

// Slope of the bounce arcs: B'(x) scaled by the change.
float BounceSlope(float change, float x) { return 2 * kBounceScale * change * (x - BounceArcAt(x).centre); }
}  // namespace

// A straight line has one slope, so value is ignored, even outside 0 to 1.
float LinearD(float start, float end, float) { return end - start; }

// The product rule over (1 + 1.2q) * (v + sin(theta) * q^2.2), with q = 1 - v and
// theta = pi * v * (0.2 + 2.5 v^3).
float SpringD(float start, float end, float value) {
    const float c = end - start;
    // Keeps q from going negative, which the fractional powers below would turn into NaN. Values
    // outside the range get the slope at the nearer end.
    value = Clamp01(value);
    const float q = 1 - value;
    const float v3 = value * value * value;
    const float b = 0.2f + 2.5f * v3;
    const float theta = kPi * value * b;
    const float sinTheta = std::sin(theta);
    const float q22 = std::pow(q, 2.2f);
    // The slope of the second factor. The bracket pi * b + 7.5 * pi * v^3 is the rate of theta,
    // the 2.2 term comes from the shrinking power of q, and the 1 from the plain v.
    const float innerSlope =
        std::cos(theta) * q22 * (kPi * b + 7.5f * kPi * v3) - 2.2f * std::pow(q, 1.2f) * sinTheta + 1;
    // The last term is the slope of (1 + 1.2q), which falls as value rises. At value 1 the sum is
    // c - 1.2c = -0.2c: the spring comes down onto end from beyond it.
    return c * (1.2f * q + 1) * innerSlope - 1.2f * c * (value + q22 * sinTheta);
}

float EaseInQuadD(float start, float end, float value) { return 2 * (end - start) * value; }

float EaseOutQuadD(float start, float end, float value) {
    const float c = end - start;
    // Adds up to 2c(1 - value): 2c at the start, 0 at the end.
    return -c * (value - 2) - c * value;
}

float EaseInOutQuadD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    // At value 0.25, u is 0.5 and this gives 0.5c; a caller wanting the rate over value itself
    // doubles it to c.
    if (u < 1) return c * u;
    return c * (1 - (u - 1));
}

float EaseInCubicD(float start, float end, float value) { return 3 * (end - start) * value * value; }

float EaseOutCubicD(float start, float end, float value) {
    const float w = value - 1;
    return 3 * (end - start) * w * w;
}

float EaseInOutCubicD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return 1.5f * c * u * u;
    const float w = u - 2;
    return 1.5f * c * w * w;
}

float EaseInQuartD(float start, float end, float value) { return 4 * (end - start) * value * value * value; }

float EaseOutQuartD(float start, float end, float value) {
    const float w = value - 1;
    // w is zero or negative up to value 1, so the minus sign makes the slope point the same way as
    // the change.
    return -4 * (end - start) * w * w * w;
}

float EaseInOutQuartD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return 2 * c * u * u * u;
    const float w = u - 2;
    return -2 * c * w * w * w;
}

float EaseInQuintD(float start, float end, float value) {
    const float v2 = value * value;
    return 5 * (end - start) * v2 * v2;
}

float EaseOutQuintD(float start, float end, float value) {
    const float w = value - 1;
    return 5 * (end - start) * w * w * w * w;
}

float EaseInOutQuintD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return 2.5f * c * u * u * u * u;
    const float w = u - 2;
    return 2.5f * c * w * w * w * w;
}

float EaseInSineD(float start, float end, float value) { return (end - start) * kHalfPi * std::sin(value * kHalfPi); }

float EaseOutSineD(float start, float end, float value) { return (end - start) * kHalfPi * std::cos(value * kHalfPi); }

// Already the rate over value, so it must not be doubled like the other in-out kinds. It peaks at
// the half with pi/2 times the change.
float EaseInOutSineD(float start, float end, float value) { return (end - start) * kHalfPi * std::sin(kPi * value); }

float EaseInExpoD(float start, float end, float value) { return kTenLn2 * (end - start) * std::exp2(10 * (value - 1)); }

// The 1 in the exponent doubles the power, which makes up for using 5 ln 2 in place of 10 ln 2.
float EaseOutExpoD(float start, float end, float value) { return kFiveLn2 * (end - start) * std::exp2(1 - 10 * value); }

float EaseInOutExpoD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return kFiveLn2 * c * std::exp2(10 * (u - 1));
    // Dividing by the growing power is the same as multiplying by 2^(-10(u - 1)). Both branches
    // give 5 ln 2 times c at u = 1, the steepest point.
    return kFiveLn2 * c / std::exp2(10 * (u - 1));
}

// Value 0.6 gives 0.6 / 0.8 = 0.75 of the change. The curve turns vertical at value 1, where the
// root is 0 and the slope of a nonzero change is infinite.
float EaseInCircD(float start, float end, float value) { return (end - start) * value / std::sqrt(1 - value * value); }

float EaseOutCircD(float start, float end, float value) {
    const float w = value - 1;
    // The vertical point lies at value 0 here, where w is -1.
    return -(end - start) * w / std::sqrt(1 - w * w);
}

float EaseInOutCircD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return c * u / (2 * std::sqrt(1 - u * u));
    const float w = u - 2;
    // Both halves turn vertical where they meet, so the slope grows without limit towards value
    // 0.5.
    return -c * w / (2 * std::sqrt(1 - w * w));
}

// Turning the curve round in time and in height brings in two minus signs, which cancel, so no
// sign is needed here.
float EaseInBounceD(float start, float end, float value) { return BounceSlope(end - start, 1 - value); }

// The slope jumps where two arcs meet. At 1 / 2.75 it goes from 5.5 to -2.75 times the change, and
// the meeting point itself counts as part of the later arc.
float EaseOutBounceD(float start, float end, float value) { return BounceSlope(end - start, value); }

float EaseInOutBounceD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (value < 0.5f) return BounceSlope(c, 1 - u) / 2;
    return BounceSlope(c, u - 1) / 2;
}

float EaseInBackD(float start, float end, float value) {
    const float c = end - start;
    // Negative until value is about 0.42, while the curve backs away from start; the zero there
    // marks its furthest point back, about a tenth of the change.
    return 3 * kBackOvershootPlusOne * c * value * value - 2 * kBackOvershoot * c * value;
}

float EaseOutBackD(float start, float end, float value) {
    const float w = value - 1;
    // The product rule on w^2 times the bracket. The slope crosses zero at about value 0.58, the
    // peak beyond end, and reaches zero again at value 1.
    return (end - start) * (2 * w * (kBackOvershootPlusOne * w + kBackOvershoot) + kBackOvershootPlusOne * w * w);
}

float EaseInOutBackD(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) {
        // At u = 1 this is 1 + 3.5949094 / 2, about 2.8 times c, and the second half starts with
        // the same slope.
        return c * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot) +
               kBackInOutOvershootPlusOne * c * u * u / 2;
    }
    const float w = u - 2;
    return c * (2 * w * (kBackInOutOvershootPlusOne * w + kBackInOutOvershoot) + kBackInOutOvershootPlusOne * w * w) /
           2;
}

float EaseOutElasticD(float start, float end, float value) {
    const float c = end - start;
    // Twice the curve's own decay 2^(-10 * value), which is why the factors below are pi / period
    // and 5 ln 2, half of the full rates. The pinned end points of the curve play no part in its
    // slope.
    const float g = std::exp2(1 - 10 * value);
    const float theta = ElasticPhase(value);
    return c * kPi * g * std::cos(theta) / kElasticPeriod - kFiveLn2 * c * g * std::sin(theta);
}

// Holds because the phase shift is exactly a quarter period: only then is the in curve the out
// curve turned round in time and height. Another shift would need a formula of its own.
float EaseInElasticD(float start, float end, float value) { return EaseOutElasticD(start, end, 1 - value); }

// With respect to the doubled time, like the other in-out kinds.
float EaseInOutElasticD(float start, float end, float value) {
    const float c = end - start;
    const float w = value * 2 - 1;
    const float theta = ElasticPhase(w);
    // w moves one for one with the doubled time, so the phase rate goes in without a factor of 2.
    const float phaseSlope = kElasticPhaseRate * std::cos(theta);
    if (w < 0) {
        const float g = std::exp2(10 * w);
        return -c * g * (kTenLn2 * std::sin(theta) + phaseSlope) / 2;
    }
    const float g = std::exp2(-10 * w);
    // At w = 0 the cosine is 0 and the sine -1, so both branches give 5 ln 2 times c and the slope
    // does not jump at the half.
    return c * g * (phaseSlope - kTenLn2 * std::sin(theta)) / 2;
}

// PerAxis asks for a function of three floats, which selects the float overload of each name.
#define MF_VECTOR3_FORM(name) \
    Vector3 name(Vector3 start, Vector3 end, float value) { return PerAxis<name>(start, end, value); }

// Each name here is also an entry in the derivative table, so dropping one breaks the link.
MF_VECTOR3_FORM(LinearD)
MF_VECTOR3_FORM(SpringD)
MF_VECTOR3_FORM(EaseInQuadD)
MF_VECTOR3_FORM(EaseOutQuadD)
MF_VECTOR3_FORM(EaseInOutQuadD)
MF_VECTOR3_FORM(EaseInCubicD)
MF_VECTOR3_FORM(EaseOutCubicD)
MF_VECTOR3_FORM(EaseInOutCubicD)
MF_VECTOR3_FORM(EaseInQuartD)
MF_VECTOR3_FORM(EaseOutQuartD)
MF_VECTOR3_FORM(EaseInOutQuartD)
MF_VECTOR3_FORM(EaseInQuintD)
MF_VECTOR3_FORM(EaseOutQuintD)
MF_VECTOR3_FORM(EaseInOutQuintD)
MF_VECTOR3_FORM(EaseInSineD)
MF_VECTOR3_FORM(EaseOutSineD)
MF_VECTOR3_FORM(EaseInOutSineD)
MF_VECTOR3_FORM(EaseInExpoD)
MF_VECTOR3_FORM(EaseOutExpoD)
MF_VECTOR3_FORM(EaseInOutExpoD)
MF_VECTOR3_FORM(EaseInCircD)
MF_VECTOR3_FORM(EaseOutCircD)
MF_VECTOR3_FORM(EaseInOutCircD)
MF_VECTOR3_FORM(EaseInBounceD)
MF_VECTOR3_FORM(EaseOutBounceD)
MF_VECTOR3_FORM(EaseInOutBounceD)
MF_VECTOR3_FORM(EaseInBackD)
MF_VECTOR3_FORM(EaseOutBackD)
MF_VECTOR3_FORM(EaseInOutBackD)
MF_VECTOR3_FORM(EaseInElasticD)
MF_VECTOR3_FORM(EaseOutElasticD)
MF_VECTOR3_FORM(EaseInOutElasticD)

#undef MF_VECTOR3_FORM

}  // namespace mf::MathU
