/*
 * Answers containment, overlap, nearest-point and ray questions about a box. The tests derive the
 * two opposite corners afresh from center and extents, so either field can be changed directly
 * with nothing else to refresh. Growing the box goes the other way: corners are widened, then
 * SetMinMax turns them back into centre and half sizes.
 */
#pragma once
// An axis-aligned box kept as its centre and half sizes (extents). Negative extents are allowed:
// they describe an empty box that the first Encapsulate turns into a point.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ray.h"

namespace mf {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half size: a size of 4 is stored as an extent of 2.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        // The extents come first because the centre is measured from them: min 2 and max 6 give
        // extent 2, then centre 4. A min above its max is kept as a negative extent.
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Inclusive of the faces.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.Min());
        Encapsulate(other.Max());
    }
    // The amount is added to the full size, so each face moves by half of it: Expand(1) takes an
    // extent of 2 to 2.5.
    void Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }

    // Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& other) const {
        const Vector3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }

    // A point inside comes back unchanged. The extents must not be negative, because std::clamp
    // needs its low bound no higher than its high one.
    Vector3 ClosestPoint(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

    // Slab test. `distance` is where the ray enters the box, 0 when its origin is already inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vector3 lo = Min(), hi = Max();
        float enter = 0;
        float exit = std::numeric_limits<float>::infinity();
        const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        const float low[3] = {lo.x, lo.y, lo.z};
        const float high[3] = {hi.x, hi.y, hi.z};
        for (int axis = 0; axis < 3; ++axis) {
            // A ray parallel to this pair of faces never crosses them, so it can only hit if it
            // starts between them; this also avoids dividing by almost zero.
            if (std::fabs(dir[axis]) < 1e-12f) {
                if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
                continue;
            }
            float t0 = (low[axis] - origin[axis]) / dir[axis];
            float t1 = (high[axis] - origin[axis]) / dir[axis];
            if (t0 > t1) std::swap(t0, t1);
            // Starting enter at 0 clips off what lies behind the origin. From z = -5 along +z, a
            // box from -1 to 1 gives 4 and 6, so distance is 4; a box wholly behind gives a
            // negative exit and misses. On a miss, distance is left unwritten.
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        distance = enter;
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0;
        return IntersectRay(ray, ignored);
    }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace mf
