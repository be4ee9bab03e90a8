/*
 * Maps values between ranges, shapes blend factors, and moves values towards a target at a pace
 * independent of frame rate. The shaped blends compute a weight from value and pass it through one
 * clamped lerp, so they stay between start and end. The Damp overloads share one formula for the
 * step and differ in the type they blend. No state is kept here: the caller feeds each Damp result
 * back in as the next source.
 */
#include "math/math_u_interpolation.h"

#include <algorithm>
#include <cmath>

#include "math/easing.h"
#include "math/math_detail.h"

namespace mf::MathU {
using detail::Clamp01;
using detail::ClampTo;
using detail::kHalfPi;
using detail::kPi;
using detail::kTwoPi;

namespace {
float LerpWithClampedFactor(float start, float end, float t) { return start + (end - start) * Clamp01(t); }
// With smoothing 0.25 and dt 0.5 the factor is 1 - 0.5 = 0.5. Two such steps leave 0.25 of the
// distance, the same as a single step of one second.
float DampFactor(float smoothing, float dt) { return Clamp01(1 - std::pow(smoothing, dt)); }
}  // namespace

float Remap(float inputMin, float inputMax, float outputMin, float outputMax, float v) {
    const float t = (v - inputMin) / (inputMax - inputMin);
    return (1 - t) * outputMin + t * outputMax;
}

float RemapClamped(float inputMin, float inputMax, float outputMin, float outputMax, float v) {
    const float value = Remap(inputMin, inputMax, outputMin, outputMax, v);
    // std::clamp requires its low bound not to exceed its high one, so the bounds are sorted to
    // allow output ranges that run downwards.
    return std::clamp(value, std::min(outputMin, outputMax), std::max(outputMin, outputMax));
}

// Weighting both ends gives exactly b at t = 1, where a + (b - a) * t could miss it by rounding.
float Lerp(float a, float b, float t) { return (1 - t) * a + t * b; }

float LerpClamped(float a, float b, float t) { return std::clamp(Lerp(a, b, t), std::min(a, b), std::max(a, b)); }

float InvLerp(float a, float b, float v) { return (v - a) / (b - a); }

float InvLerp(Vector3 startPos, Vector3 endPos, Vector3 value) {
    const Vector3 span = endPos - startPos;
    // Dividing by the squared length needs no square root. Coinciding start and end points make
    // this 0 / 0, which is NaN.
    return Vector3::Dot(value - startPos, span) / Vector3::Dot(span, span);
}

float NormalizeUnclamped(float value, float valueMin, float valueMax) {
    return (value - valueMin) / (valueMax - valueMin);
}

float Normalize(float value, float valueMin, float valueMax) {
    return NormalizeUnclamped(ClampTo(value, valueMin, valueMax), valueMin, valueMax);
}

float Denormalize(float normalizedValue, float valueMin, float valueMax) {
    return valueMin + (valueMax - valueMin) * Clamp01(normalizedValue);
}

float GetPercentageOfValue(float value, float percentage) { return value / 100 * percentage; }

// The clamp acts on the finished weight, not on value, so callers should keep value within 0..1.
// At 0.5 the weight is 0.25 * 2 = 0.5.
float Hermite(float start, float end, float value) {
    return LerpWithClampedFactor(start, end, value * value * (3 - 2 * value));
}

float Sinerp(float start, float end, float value) {
    return LerpWithClampedFactor(start, end, std::sin(value * kHalfPi));
}

// The weight is a cosine wave: the result is end at value 0 and 1, and rests at start from 0.25 to
// 0.75, where the negative half is clamped away.
float SmoothSin(float start, float end, float value) {
    return LerpWithClampedFactor(start, end, std::sin(kHalfPi + kTwoPi * value));
}

float Coserp(float start, float end, float value) {
    return LerpWithClampedFactor(start, end, 1 - std::cos(value * kHalfPi));
}

float Berp(float start, float end, float value) { return Spring(start, end, value); }

// Returns the 0..1 weight itself, not a blend of min and max: x = 5 in 0..10 gives 0.75 - 0.25 =
// 0.5. min and max must differ, or u becomes 0 / 0.
float SmoothStep(float x, float min, float max) {
    x = ClampTo(x, min, max);
    const float u = (x - min) / (max - min);
    return 3 * u * u - 2 * u * u * u;
}

// From 350 to 10 the difference is -340, so the blend covers 360 - 350 + 10 = 20 degrees upwards
// and ends at 370. From 10 to 350 it runs down to -10. A single turn is corrected at most.
float Clerp(float start, float end, float value) {
    const float difference = end - start;
    if (difference < -180) return start + (360 - start + end) * value;
    if (difference > 180) return start - (360 - end + start) * value;
    return start + difference * value;
}

// The factor 1 - x shrinks the bounces to nothing at x = 1, and squaring the shifted input makes
// them follow each other faster.
float Bounce(float x) {
    const float shifted = x + 1;
    return std::fabs((1 - x) * std::sin(6.28f * shifted * shifted));
}

// The comparison is strict, so a range of 0 rejects even equal values.
bool Approx(float val, float about, float range) { return std::fabs(val - about) < range; }

bool Approx(Vector3 val, Vector3 about, float range) { return (val - about).SqrMagnitude() < range * range; }

// Gives the sign of val as 1, -1 or 0; NaN fails both tests and gives 0.
float CeilNormal(float val) {
    if (val > 0) return 1;
    if (val < 0) return -1;
    return 0;
}

// -144 dB is where a 24-bit sample has nothing left to say.
float LinearToDecibel(float linear) { return linear == 0 ? -144.0f : 20 * std::log10(linear); }

// Silence does not survive a round trip: -144 dB comes back as about 6.3e-8, not 0.
float DecibelToLinear(float dB) { return std::pow(10.0f, dB / 20); }

double CalculateTimeToReach(double distance, double speed) { return distance / speed; }
float CalculateTimeToReach(float distance, float speed) { return distance / speed; }
double CalculateDistance(double time, double speed) { return time * speed; }
float CalculateDistance(float time, float speed) { return time * speed; }
// Time is the first argument although it is the divisor: (2, 10) gives 5.
double CalculateSpeed(double time, double distance) { return distance / time; }
float CalculateSpeed(float time, float distance) { return distance / time; }

float Damp(float source, float target, float smoothing, float dt, float snapEpsilon) {
    const float r = LerpWithClampedFactor(source, target, 1 - std::pow(smoothing, dt));
    // Each step covers a fraction of what remains, so without the snap the value could hover just
    // short of the target for a long time.
    return std::fabs(r - target) < snapEpsilon ? target : r;
}

Vector2 Damp(Vector2 source, Vector2 target, float smoothing, float dt) {
    return Vector2::Lerp(source, target, DampFactor(smoothing, dt));
}

Vector3 Damp(Vector3 source, Vector3 target, float smoothing, float dt) {
    return Vector3::Lerp(source, target, DampFactor(smoothing, dt));
}

Vector4 Damp(Vector4 source, Vector4 target, float smoothing, float dt) {
    return source + (target - source) * DampFactor(smoothing, dt);
}

Color Damp(Color source, Color target, float smoothing, float dt) {
    return Color::Lerp(source, target, DampFactor(smoothing, dt));
}

Quaternion Damp(Quaternion source, Quaternion target, float smoothing, float dt) {
    return Quaternion::Lerp(source, target, DampFactor(smoothing, dt));
}

}  // namespace mf::MathU
