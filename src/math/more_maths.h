#pragma once
// The Bézier helpers again, under the name some of the game's code reaches for.
#include "platform/vector.h"

namespace mf::MoreMaths {

// Control points a quarter and three quarters of the way along: a straight path with eased pace.
Vector3 Blerp(Vector3 startPos, Vector3 endPos, float t);
Vector3 Blerp(Vector3 startPos, Vector3 endPos, float controlPointY, float t);
Vector3 Blerp(Vector3 startPos, Vector3 endPos, Vector3 controlPoint1, Vector3 controlPoint2, float t);

}  // namespace mf::MoreMaths
