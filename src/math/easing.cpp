/*
 * Computes the curves themselves: a result is start plus the change, end - start, times a factor
 * shaped by value. The float functions hold the formulas, and the macro list at the end builds the
 * Vector3 forms by running the float function once per axis. Nothing is kept between calls, so
 * they can be made in any order. Value is meant to run from 0 to 1; only Linear and Spring clamp
 * it, while the others carry on past the ends. The in-out kinds other than sine work in u, twice
 * the value, and switch formula at u = 1.
 */
#include "math/easing.h"

#include <cmath>

#include "math/math_detail.h"

namespace mf::MathU {
using namespace detail;

// The clamp holds the result at an end: from 2 to 10, value 1.5 gives 10, where the unclamped
// EaseInQuad gives 2 + 8 * 2.25 = 20.
float Linear(float start, float end, float value) { return start + (end - start) * Clamp01(value); }

float Spring(float start, float end, float value) {
    // Has to come before the power below: a value above 1 would make q negative, and std::pow of a
    // negative base to 2.2 is NaN.
    value = Clamp01(value);
    const float q = 1 - value;
    // The sine swings faster as value grows while the power of q shrinks it to nothing. At value
    // 1, q is 0 and the whole factor is 1 * (1 + 0), so the spring settles on end.
    const float wobble = std::sin(kPi * value * (0.2f + 2.5f * value * value * value)) * std::pow(q, 2.2f);
    return start + (end - start) * ((1 + 1.2f * q) * (value + wobble));
}

float EaseInQuad(float start, float end, float value) { return start + (end - start) * value * value; }

// The factor is 2v - v^2, quick at first and flat at the end: value 0.5 already gives 0.75 of the
// change.
float EaseOutQuad(float start, float end, float value) { return start + (end - start) * (-value * (value - 2)); }

float EaseInOutQuad(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * u * u / 2;
    // (u - 1)(u - 3) - 1 is -1 at u = 1 and -2 at u = 2, so this half runs from 0.5 to 1 of the
    // change and meets the first half without a jump.
    return start + c * -((u - 1) * (u - 3) - 1) / 2;
}

float EaseInCubic(float start, float end, float value) { return start + (end - start) * value * value * value; }

float EaseOutCubic(float start, float end, float value) {
    // w runs from -1 to 0, so its cube does too, and adding 1 turns that into 0 to 1.
    const float w = value - 1;
    return start + (end - start) * (w * w * w + 1);
}

float EaseInOutCubic(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * u * u * u / 2;
    const float w = u - 2;
    return start + c * (w * w * w + 2) / 2;
}

float EaseInQuart(float start, float end, float value) {
    const float v2 = value * value;
    return start + (end - start) * v2 * v2;
}

float EaseOutQuart(float start, float end, float value) {
    const float w = value - 1;
    // An even power loses the sign of w, so it is subtracted from 1 where the cubic and quint
    // forms add theirs. Value 0.5 gives 1 - 0.0625 = 0.9375 of the change.
    return start + (end - start) * (1 - w * w * w * w);
}

float EaseInOutQuart(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * u * u * u * u / 2;
    const float w = u - 2;
    return start + c * -(w * w * w * w - 2) / 2;
}

float EaseInQuint(float start, float end, float value) {
    const float v2 = value * value;
    return start + (end - start) * v2 * v2 * value;
}

float EaseOutQuint(float start, float end, float value) {
    const float w = value - 1;
    return start + (end - start) * (w * w * w * w * w + 1);
}

float EaseInOutQuint(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * u * u * u * u * u / 2;
    const float w = u - 2;
    return start + c * (w * w * w * w * w + 2) / 2;
}

float EaseInSine(float start, float end, float value) {
    return start + (end - start) * (1 - std::cos(value * kHalfPi));
}

float EaseOutSine(float start, float end, float value) { return start + (end - start) * std::sin(value * kHalfPi); }

float EaseInOutSine(float start, float end, float value) {
    return start + (end - start) * -(std::cos(kPi * value) - 1) / 2;
}

// The exponential kinds keep their published form with no snapping at the ends, so they start at
// 2^-10 of the change and stop 2^-10 short of it.
float EaseInExpo(float start, float end, float value) { return start + (end - start) * std::exp2(10 * (value - 1)); }

float EaseOutExpo(float start, float end, float value) { return start + (end - start) * (1 - std::exp2(-10 * value)); }

float EaseInOutExpo(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    // Both branches give half the change at u = 1. The halving also halves the gap left at each
    // end, to 2^-11 of the change.
    if (u < 1) return start + c * std::exp2(10 * (u - 1)) / 2;
    return start + c * (2 - std::exp2(-10 * (u - 1))) / 2;
}

float EaseInCirc(float start, float end, float value) {
    // Value 0.6 gives 1 - 0.8 = 0.2 of the change. Above 1 the root's argument turns negative and
    // the result is NaN, so a time that can overrun must be clamped by the caller.
    return start + (end - start) * (1 - std::sqrt(1 - value * value));
}

float EaseOutCirc(float start, float end, float value) {
    const float w = value - 1;
    return start + (end - start) * std::sqrt(1 - w * w);
}

float EaseInOutCirc(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * -(std::sqrt(1 - u * u) - 1) / 2;
    const float w = u - 2;
    return start + c * (std::sqrt(1 - w * w) + 1) / 2;
}

float EaseInBounce(float start, float end, float value) { return start + (end - start) * (1 - BounceCurve(1 - value)); }

float EaseOutBounce(float start, float end, float value) { return start + (end - start) * BounceCurve(value); }

float EaseInOutBounce(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (value < 0.5f) return start + c * (1 - BounceCurve(1 - u)) / 2;
    return start + c * (BounceCurve(u - 1) / 2 + 0.5f);
}

float EaseInBack(float start, float end, float value) {
    // The bracket is negative until value reaches about 0.63, which pulls the result behind start
    // first: value 0.5 gives about -0.088 of the change.
    return start + (end - start) * value * value * (kBackOvershootPlusOne * value - kBackOvershoot);
}

float EaseOutBack(float start, float end, float value) {
    const float w = value - 1;
    return start + (end - start) * (w * w * (kBackOvershootPlusOne * w + kBackOvershoot) + 1);
}

float EaseInOutBack(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    // The two constants must stay exactly 1 apart: that makes the bracket 1 at u = 1, so this half
    // ends at half the change, where the other begins.
    if (u < 1) return start + c * u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot) / 2;
    const float w = u - 2;
    return start + c * (w * w * (kBackInOutOvershootPlusOne * w + kBackInOutOvershoot) + 2) / 2;
}

float EaseInOutCustomBack(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (u < 1) return start + c * u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot) / 2;
    const float w = u - 2;
    const float secondHalf = start + c * (w * w * (kBackInOutOvershootPlusOne * w + kBackInOutOvershoot) + 2) / 2;
    // The scale covers the whole result, start included. From 0 to 1 it jumps from 0.5 to 0.75 at
    // the half; from 1 to 2 it jumps from 1.5 to 2.25. At value 1 the scale is 1 and the result is
    // end.
    return (2 - value) * secondHalf;
}

namespace {
// The shift is a quarter of the period, so x = 0 gives a phase of -pi/2 and a sine of -1. The out
// form relies on that to begin at start, and the in form to finish at end.
float ElasticPhase(float x) { return (x - kElasticShift) * kTwoPi / kElasticPeriod; }
}  // namespace

// The elastic kinds pin their exact end points, which their formulas only approach.
float EaseInElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0) return start;
    if (value == 1) return start + c;
    const float w = value - 1;
    return start + c * -(std::exp2(10 * w) * std::sin(ElasticPhase(w)));
}

float EaseOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0) return start;
    // The formula alone would stop about 2^-11 of the change beyond end, since the sine is 0.5
    // there.
    if (value == 1) return start + c;
    return start + c * (std::exp2(-10 * value) * std::sin(ElasticPhase(value)) + 1);
}

float EaseInOutElastic(float start, float end, float value) {
    const float c = end - start;
    const float u = value * 2;
    if (value == 0) return start;
    if (u == 2) return start + c;
    const float w = u - 1;
    if (u < 1) return start + c * -(std::exp2(10 * w) * std::sin(ElasticPhase(w))) / 2;
    // At w = 0 the sine is -1, giving -1/2 + 1 = 0.5, the same height at which the first half
    // ends.
    return start + c * (std::exp2(-10 * w) * std::sin(ElasticPhase(w)) / 2 + 1);
}

// The name has two overloads by now; PerAxis takes a pointer to a function of three floats, so the
// float one is picked and the Vector3 form does not call itself.
#define MF_VECTOR3_FORM(name) \
    Vector3 name(Vector3 start, Vector3 end, float value) { return PerAxis<name>(start, end, value); }

// The order here is free, unlike in the selector tables. A name left out still compiles but fails
// at link time, because the Vector3 table or selector takes its address.
MF_VECTOR3_FORM(Linear)
MF_VECTOR3_FORM(Spring)
MF_VECTOR3_FORM(EaseInQuad)
MF_VECTOR3_FORM(EaseOutQuad)
MF_VECTOR3_FORM(EaseInOutQuad)
MF_VECTOR3_FORM(EaseInCubic)
MF_VECTOR3_FORM(EaseOutCubic)
MF_VECTOR3_FORM(EaseInOutCubic)
MF_VECTOR3_FORM(EaseInQuart)
MF_VECTOR3_FORM(EaseOutQuart)
MF_VECTOR3_FORM(EaseInOutQuart)
MF_VECTOR3_FORM(EaseInQuint)
MF_VECTOR3_FORM(EaseOutQuint)
MF_VECTOR3_FORM(EaseInOutQuint)
MF_VECTOR3_FORM(EaseInSine)
MF_VECTOR3_FORM(EaseOutSine)
MF_VECTOR3_FORM(EaseInOutSine)
MF_VECTOR3_FORM(EaseInExpo)
MF_VECTOR3_FORM(EaseOutExpo)
MF_VECTOR3_FORM(EaseInOutExpo)
MF_VECTOR3_FORM(EaseInCirc)
MF_VECTOR3_FORM(EaseOutCirc)
MF_VECTOR3_FORM(EaseInOutCirc)
MF_VECTOR3_FORM(EaseInBounce)
MF_VECTOR3_FORM(EaseOutBounce)
MF_VECTOR3_FORM(EaseInOutBounce)
MF_VECTOR3_FORM(EaseInBack)
MF_VECTOR3_FORM(EaseOutBack)
MF_VECTOR3_FORM(EaseInOutBack)
MF_VECTOR3_FORM(EaseInElastic)
MF_VECTOR3_FORM(EaseOutElastic)
MF_VECTOR3_FORM(EaseInOutElastic)
MF_VECTOR3_FORM(EaseInOutCustomBack)

#undef MF_VECTOR3_FORM

}  // namespace mf::MathU
