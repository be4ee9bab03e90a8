#pragma once
// A box turned in space: a centre, three unit axes and the half size along each. Box colliders
// become one of these in world space, so every box test is done on this one shape.
#include "platform/bounds.h"
#include "platform/quaternion.h"

namespace mf {

struct OrientedBox {
    Vector3 center;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 halfSize;

    static OrientedBox From(Vector3 center, Quaternion rotation, Vector3 halfSize);

    // The box's point nearest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    bool Contains(Vector3 p) const;
    // Where the ray first enters the box, with the normal of the face it crosses. A ray that
    // starts inside does not hit.
    bool Raycast(const Ray& ray, float& distance, Vector3& normal) const;
    bool IntersectsSphere(Vector3 sphereCenter, float radius) const;
    // Separating-axis test over the 15 axes two boxes can be told apart on; touching counts.
    bool Intersects(const OrientedBox& other) const;
    // The axis-aligned box around it.
    Bounds Enclosing() const;
};

}  // namespace mf
