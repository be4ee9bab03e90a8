#pragma once
// MathU's range and interpolation helpers. Nothing here clamps unless its name or comment says so.
#include "platform/quaternion.h"
#include "platform/vector.h"

namespace mf::MathU {

// Maps v from the input range to the output range; ranges may run downwards and v may lie
// outside the input range (it extrapolates). An empty input range divides by zero.
float Remap(float inputMin, float inputMax, float outputMin, float outputMax, float v);
// Remap, then clamped between the smaller and the larger output bound.
float RemapClamped(float inputMin, float inputMax, float outputMin, float outputMax, float v);

float Lerp(float a, float b, float t);
// Lerp with the result held between the smaller and the larger of a and b.
float LerpClamped(float a, float b, float t);
float InvLerp(float a, float b, float v);
// Where value's projection lies along start -> end: 0 at start, 1 at end.
float InvLerp(Vector3 startPos, Vector3 endPos, Vector3 value);

float NormalizeUnclamped(float value, float valueMin, float valueMax);
float Normalize(float value, float valueMin, float valueMax);
float Denormalize(float normalizedValue, float valueMin, float valueMax);
float GetPercentageOfValue(float value, float percentage);

// Shaped blends from start to end; the blend factor is clamped to 0..1.
float Hermite(float start, float end, float value);
float Sinerp(float start, float end, float value);
float SmoothSin(float start, float end, float value);
float Coserp(float start, float end, float value);
float Berp(float start, float end, float value);
float SmoothStep(float x, float min, float max);
// Angles in degrees, blended the short way round; the result is not wrapped into 0..360.
float Clerp(float start, float end, float value);
float Bounce(float x);

bool Approx(float val, float about, float range);
bool Approx(Vector3 val, Vector3 about, float range);
float CeilNormal(float val);

float LinearToDecibel(float linear);
float DecibelToLinear(float dB);

double CalculateTimeToReach(double distance, double speed);
float CalculateTimeToReach(float distance, float speed);
double CalculateDistance(double time, double speed);
float CalculateDistance(float time, float speed);
double CalculateSpeed(double time, double distance);
float CalculateSpeed(float time, float distance);

// Frame-rate independent approach: `smoothing` is the fraction of the distance still left after
// one second. The float form snaps onto the target once within snapEpsilon of it.
float Damp(float source, float target, float smoothing, float dt, float snapEpsilon);
Vector2 Damp(Vector2 source, Vector2 target, float smoothing, float dt);
Vector3 Damp(Vector3 source, Vector3 target, float smoothing, float dt);
Vector4 Damp(Vector4 source, Vector4 target, float smoothing, float dt);
Color Damp(Color source, Color target, float smoothing, float dt);
Quaternion Damp(Quaternion source, Quaternion target, float smoothing, float dt);

}  // namespace mf::MathU
