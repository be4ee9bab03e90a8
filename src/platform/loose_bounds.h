#pragma once
// Quick rejections for the physics queries. A shape's axis-aligned box, grown by a margin far wider
// than the rounding of the exact shape tests, answers "surely not" for most colliders a ray or a
// sphere query meets, at a fraction of an exact test's price. Anything that can touch the shape
// touches the grown box, so skipping the exact test on a "surely not" changes no answer.
//
// The margin covers rounding for coordinates up to kReach; queries from farther out than that are
// never rejected here and always get the exact test.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/bounds.h"

namespace mf {

struct LooseBounds {
    static constexpr float kReach = 1000;

    Vector3 lo{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
               -std::numeric_limits<float>::infinity()};
    Vector3 hi{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
               std::numeric_limits<float>::infinity()};

    // Left unbounded (never rejecting) when the box is not finite.
    static LooseBounds Around(const Bounds& tight) {
        const Vector3 c = tight.center;
        const Vector3 e = {std::fabs(tight.extents.x), std::fabs(tight.extents.y), std::fabs(tight.extents.z)};
        const float cx = std::fabs(c.x), cy = std::fabs(c.y), cz = std::fabs(c.z);
        LooseBounds loose;
        if (!(cx + cy + cz + e.x + e.y + e.z < std::numeric_limits<float>::infinity())) return loose;  // NaN too
        const float size = std::max({cx, cy, cz}) + std::max({e.x, e.y, e.z});
        const float margin = 1e-2f + 1e-4f * size;
        const Vector3 reach = e + Vector3::One() * margin;
        loose.lo = c - reach;
        loose.hi = c + reach;
        return loose;
    }

    // Around() of a cube of this centre and half width, in fewer steps: the same margin rule, so it
    // holds all that the grown box of anything inside the cube holds. Unbounded unless well finite.
    static LooseBounds AroundCube(Vector3 center, float halfWidth) {
        const float far = std::max({std::fabs(center.x), std::fabs(center.y), std::fabs(center.z)});
        const float w = std::fabs(halfWidth);
        LooseBounds loose;
        if (!(far + w < 1e30f)) return loose;  // NaN too
        const float reach = w + (1e-2f + 1e-4f * (far + w));
        loose.lo = center - Vector3::One() * reach;
        loose.hi = center + Vector3::One() * reach;
        return loose;
    }

    // Surely no contact with a sphere of this centre and radius.
    bool ApartFrom(Vector3 center, float radius) const {
        const float r = std::fabs(radius);  // the exact tests square it
        if (!(std::fabs(center.x) <= kReach && std::fabs(center.y) <= kReach && std::fabs(center.z) <= kReach &&
              r <= kReach))
            return false;
        return center.x + r < lo.x || center.x - r > hi.x || center.y + r < lo.y || center.y - r > hi.y ||
               center.z + r < lo.z || center.z - r > hi.z;
    }
};

// A ray made ready for many box rejections: its reciprocal direction is worked out once.
struct RaySlabs {
    explicit RaySlabs(const Ray& ray_)
        : ray(ray_),
          near_(std::fabs(ray_.origin.x) <= LooseBounds::kReach && std::fabs(ray_.origin.y) <= LooseBounds::kReach &&
                std::fabs(ray_.origin.z) <= LooseBounds::kReach) {
        const float o[3] = {ray_.origin.x, ray_.origin.y, ray_.origin.z};
        const float d[3] = {ray_.direction.x, ray_.direction.y, ray_.direction.z};
        for (int axis = 0; axis < 3; ++axis) {
            origin_[axis] = o[axis];
            still_[axis] = d[axis] == 0;
            inverse_[axis] = still_[axis] ? 0 : 1 / d[axis];
        }
    }

    // Surely no hit on anything inside the box within `limit` of the origin.
    bool Misses(const LooseBounds& box, float limit) const {
        if (!near_) return false;
        const float lo[3] = {box.lo.x, box.lo.y, box.lo.z};
        const float hi[3] = {box.hi.x, box.hi.y, box.hi.z};
        float enter = 0;
        float exit = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            if (still_[axis]) {
                if (origin_[axis] < lo[axis] || origin_[axis] > hi[axis]) return true;
                continue;
            }
            float t0 = (lo[axis] - origin_[axis]) * inverse_[axis];
            float t1 = (hi[axis] - origin_[axis]) * inverse_[axis];
            if (t0 > t1) std::swap(t0, t1);
            // Written so that a NaN (a reciprocal of a tiny direction meeting a zero) rejects nothing.
            if (t0 > enter) enter = t0;
            if (t1 < exit) exit = t1;
        }
        return enter > exit || enter > limit;
    }

    const Ray ray;

private:
    bool near_;
    bool still_[3];
    float origin_[3], inverse_[3];
};

}  // namespace mf
