#pragma once
// Engine-level scalar helpers the game's animations lean on: folding time into a range and the
// critically damped approach used by every "glide towards" in the game.
#include <limits>

#include "platform/vector.h"

namespace mf {

float Clamp01(float value);
// value wrapped into [0, length).
float Repeat(float value, float length);
// value folded back and forth between 0 and length: 0 -> length -> 0 -> ...
float PingPong(float value, float length);

// A critically damped spring step towards target. `velocity` is the caller's state, read and
// written; smoothTime is roughly the time to get there (at least 0.0001). The result never
// passes the target: when it would, it lands on it and the velocity drops to zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace mf
