/*
 * Forwards to the MathU curves, so the weighting lives in one place; the shortest form supplies
 * its own control points.
 */
#include "math/more_maths.h"

#include "math/math_u_curves.h"

namespace mf::MoreMaths {

// At t = 0.25 the point is about 0.227 of the way along, slightly behind a plain lerp.
Vector3 Blerp(Vector3 startPos, Vector3 endPos, float t) {
    return MathU::Blerp(startPos, endPos, Vector3::LerpUnclamped(startPos, endPos, 0.25f),
                        Vector3::LerpUnclamped(startPos, endPos, 0.75f), t);
}

Vector3 Blerp(Vector3 startPos, Vector3 endPos, float controlPointY, float t) {
    return MathU::Blerp(startPos, endPos, controlPointY, t);
}

Vector3 Blerp(Vector3 startPos, Vector3 endPos, Vector3 controlPoint1, Vector3 controlPoint2, float t) {
    return MathU::Blerp(startPos, endPos, controlPoint1, controlPoint2, t);
}

}  // namespace mf::MoreMaths
