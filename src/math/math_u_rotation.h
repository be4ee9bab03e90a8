#pragma once
// MathU's rotation helpers: smoothing, integrating an angular velocity, and turning on the ground.
#include "platform/quaternion.h"

namespace mf::MathU {

// One critically damped step of a rotation, treated as a 4-vector, towards target. `deriv` is the
// caller's rate of change, read and written; `time` is the smoothing time and `deltaTime` the
// frame's. It goes the short way round, and returns rot untouched on a frame of no time.
Quaternion RotationSmoothDamp(Quaternion rot, Quaternion target, Quaternion& deriv, float time, float deltaTime);

// Angular velocity (radians per second about each axis) to the rate of change of Current, and back.
Quaternion AngVelToDeriv(Quaternion Current, Vector3 AngVel);
Vector3 DerivToAngVel(Quaternion Current, Quaternion Deriv);
Quaternion IntegrateRotation(Quaternion Rotation, Vector3 AngularVelocity, float DeltaTime);

// Looking from curPos towards endPos on the ground: the height difference is ignored.
Quaternion LookRotationWithSameY(Vector3 curPos, Vector3 endPos);
Quaternion LookRotationWithSameY(Vector3 curPos, Vector3 endPos, Vector3 up);

}  // namespace mf::MathU
