/*
 * Provides clamping, wrapping and spring smoothing for scalars, plus a vector form of the
 * smoothing. Both SmoothDamp overloads take their coefficients from one helper, limit the distance
 * to the target, step, then stop any overshoot. The caller owns velocity and must pass the same
 * variable on each frame.
 */
#include "math/scalar_math.h"

#include <algorithm>
#include <cmath>

#include "math/math_detail.h"

namespace mf {
namespace {
struct SpringStep {
    float omega;
    float decay;
};
SpringStep MakeSpringStep(float smoothTime, float deltaTime) {
    // The floor avoids dividing by zero. Both SmoothDamp overloads repeat it for maxChange, so the
    // values must stay equal.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // The cubic approximates e^x, making decay close to e^-x without calling exp.
    return {omega, 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x)};
}
}  // namespace

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Floor also wraps negatives upwards: -1 with length 5 gives -1 + 5 = 4. length must not be zero.
float Repeat(float value, float length) {
    return MathU::detail::ClampTo(value - std::floor(value / length) * length, 0.0f, length);
}

// For 7 with length 5, Repeat over 10 keeps 7, and 5 - 2 = 3 is on the way back.
float PingPong(float value, float length) {
    value = Repeat(value, length * 2);
    return length - std::fabs(value - length);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    const SpringStep step = MakeSpringStep(smoothTime, deltaTime);
    const float originalTarget = target;
    const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    const float change = MathU::detail::ClampTo(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + step.omega * change) * deltaTime;
    velocity = (velocity - step.omega * temp) * step.decay;
    float output = target + (change + temp) * step.decay;
    // Equal answers mean the step reached or passed the target, from either side: going from 0 to
    // 10, an output of 10.2 becomes 10.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0;  // set, not derived from a division by deltaTime, which may be zero
    }
    return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    const SpringStep step = MakeSpringStep(smoothTime, deltaTime);
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    const Vector3 change = Vector3::ClampMagnitude(current - target, maxChange);
    target = current - change;
    const Vector3 temp = (velocity + change * step.omega) * deltaTime;
    velocity = (velocity - temp * step.omega) * step.decay;
    Vector3 output = target + (change + temp) * step.decay;
    // A positive dot product means the output lies beyond the target in the direction of travel,
    // so the whole vector stops together.
    if (Vector3::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        velocity = Vector3::Zero();
    }
    return output;
}

}  // namespace mf
