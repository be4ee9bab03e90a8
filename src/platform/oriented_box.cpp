/*
 * Answers point, ray, sphere and box queries on a turned box by projecting onto its axes, where
 * each comes down to comparing coordinates with half sizes. The projections hold only while the
 * axes are perpendicular and of unit length, as a unit rotation makes them. The sphere test builds
 * on the closest point, and the ray test first rules out an origin inside.
 */
#include "platform/oriented_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mf {
namespace {

float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

OrientedBox OrientedBox::From(Vector3 center, Quaternion rotation, Vector3 halfSize) {
    OrientedBox box;
    box.center = center;
    box.axes[0] = rotation * Vector3::Right();
    box.axes[1] = rotation * Vector3::Up();
    box.axes[2] = rotation * Vector3::Forward();
    // A negative half size would give the clamp in ClosestPoint reversed limits and make Contains
    // reject every point.
    box.halfSize = {std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z)};
    return box;
}

Vector3 OrientedBox::ClosestPoint(Vector3 p) const {
    const Vector3 d = p - center;
    Vector3 result = center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(halfSize, i);
        // With half size 2, a projection of 5 is held to 2, while 1.5 passes unchanged.
        result += axes[i] * std::clamp(Vector3::Dot(d, axes[i]), -h, h);
    }
    return result;
}

bool OrientedBox::Contains(Vector3 p) const {
    const Vector3 d = p - center;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vector3::Dot(d, axes[i])) > Component(halfSize, i)) return false;
    return true;
}

bool OrientedBox::Raycast(const Ray& ray, float& distance, Vector3& normal) const {
    if (Contains(ray.origin)) return false;
    const Vector3 d = ray.origin - center;
    float enter = 0;
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float origin = Vector3::Dot(d, axes[i]);
        const float dir = Vector3::Dot(ray.direction, axes[i]);
        const float h = Component(halfSize, i);
        // A ray running along this pair of faces never crosses them, and dividing by so small a
        // number is avoided: it either misses outright or leaves the interval alone.
        if (std::fabs(dir) < 1e-12f) {
            if (origin < -h || origin > h) return false;
            continue;
        }
        // From origin -5 with direction 1 and half size 1, the faces are met at 4 and 6; the entry
        // normal then points to the negative side.
        float near = (-h - origin) / dir, far = (h - origin) / dir;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = dir > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    if (enterAxis < 0) return false;
    // Measured in lengths of ray.direction, so it is a world distance only for a unit direction.
    distance = enter;
    normal = axes[enterAxis] * enterSign;
    return true;
}

bool OrientedBox::IntersectsSphere(Vector3 sphereCenter, float radius) const {
    return (ClosestPoint(sphereCenter) - sphereCenter).SqrMagnitude() <= radius * radius;
}

bool OrientedBox::Intersects(const OrientedBox& other) const {
    // Rotation of `other` in this box's frame, with a little slack so that near-parallel edges do
    // not produce a zero cross product that separates everything.
    constexpr float kSlack = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(axes[i], other.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kSlack;
        }
    const Vector3 d = other.center - center;
    const float t[3] = {Vector3::Dot(d, axes[0]), Vector3::Dot(d, axes[1]), Vector3::Dot(d, axes[2])};
    const float a[3] = {halfSize.x, halfSize.y, halfSize.z};
    const float b[3] = {other.halfSize.x, other.halfSize.y, other.halfSize.z};

    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b[j]) return false;
    }
    // Last come the nine cross products of one edge from each box. They are not normalized, which
    // is harmless because both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

Bounds OrientedBox::Enclosing() const {
    Vector3 extents;
    // Each axis adds its absolute share: half sizes 1 and 1 turned 45 degrees reach about 1.41.
    for (int i = 0; i < 3; ++i) {
        const float h = Component(halfSize, i);
        extents.x += std::fabs(axes[i].x) * h;
        extents.y += std::fabs(axes[i].y) * h;
        extents.z += std::fabs(axes[i].z) * h;
    }
    return Bounds(center, extents * 2.0f);
}

}  // namespace mf
