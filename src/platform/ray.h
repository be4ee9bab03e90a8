#pragma once
// A half-line from an origin. The direction is kept at unit length, so a distance along the ray
// is a distance in world units.
#include "platform/vector.h"

namespace mf {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace mf
