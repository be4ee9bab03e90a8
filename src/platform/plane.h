#pragma once
// An infinite plane: the points x with Dot(normal, x) == distance, so `distance` is how far the
// plane lies from the origin along its unit normal.
#include <cmath>

#include "platform/ray.h"

namespace mf {

struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 normal_, float distance_) : normal(normal_.Normalized()), distance(distance_) {}
    Plane(Vector3 normal_, Vector3 pointOnPlane)
        : normal(normal_.Normalized()), distance(Vector3::Dot(normal, pointOnPlane)) {}

    // Positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) - distance; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    // Distance along the ray to the plane; false when the ray runs parallel to it or points away.
    bool Raycast(const Ray& ray, float& enter) const {
        const float facing = Vector3::Dot(normal, ray.direction);
        if (std::fabs(facing) < 1e-7f) {
            enter = 0;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / facing;
        return enter >= 0;
    }
};

}  // namespace mf
