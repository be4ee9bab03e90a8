#include "platform/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics_world.h"
#include "platform/scene.h"

namespace mf {

void Collider::OnEnabled() {
    if (PhysicsWorld* world = GetScene().Service<PhysicsWorld>()) world->Register(this);
}

void Collider::OnDisabled() {
    if (world_) world_->Unregister(this);
}

Collider::~Collider() {
    if (world_) world_->Forget(this);
}

bool Collider::Overlaps(const Collider& other) const {
    const Kind mine = ShapeKind(), theirs = other.ShapeKind();
    if (mine == Kind::Sphere && theirs == Kind::Sphere) {
        const auto& a = static_cast<const SphereCollider&>(*this);
        const auto& b = static_cast<const SphereCollider&>(other);
        const float reach = a.WorldRadius() + b.WorldRadius();
        return (a.WorldCenter() - b.WorldCenter()).SqrMagnitude() <= reach * reach;
    }
    if (mine == Kind::Box && theirs == Kind::Box)
        return static_cast<const BoxCollider&>(*this).WorldBox().Intersects(
            static_cast<const BoxCollider&>(other).WorldBox());
    const auto& sphere = static_cast<const SphereCollider&>(mine == Kind::Sphere ? *this : other);
    const auto& box = static_cast<const BoxCollider&>(mine == Kind::Box ? *this : other);
    return box.WorldBox().IntersectsSphere(sphere.WorldCenter(), sphere.WorldRadius());
}

// The one working of a world box, shared by both ways of reading the transform, so the two agree.
OrientedBox BoxCollider::BoxFrom(Vector3 worldCenter, Quaternion rotation, Vector3 lossyScale, Vector3 size) {
    return OrientedBox::From(worldCenter, rotation, Vector3::Scale(size, lossyScale) * 0.5f);
}

const OrientedBox& BoxCollider::WorkOutBox(uint64_t stamp) const {
    const SceneObject& o = Object();
    worldBox_ = BoxFrom(o.TransformPoint(center), o.Rotation(), o.LossyScale(), size);
    worldBounds_ = worldBox_.Enclosing();
    looseBounds_ = LooseBounds::Around(worldBounds_);
    boxStamp_ = stamp, boxCenter_ = center, boxSize_ = size, boxKnown_ = true;
    boxOnRoot_ = !o.Parent(), boxEdits_ = o.OwnEdits();
    ++boxVersion_;
    return worldBox_;
}

OrientedBox BoxCollider::WorldBox() const { return CurrentBox(); }

// CurrentBox's sums for an object without a parent standing at the origin. Its world centre is the
// transformed box centre, whose last sum adds the position (to a zero here), and nothing else of the
// box depends on the position; so elsewhere the centre is this offset plus the position, sum for sum.
BoxCollider::RootSpan BoxCollider::SpanOf(const RootTurn& turn) {
    const Matrix4x4 world = Matrix4x4::TRS(Vector3::Zero(), turn.rotation, turn.scale);
    const Bounds bounds =
        BoxFrom(world.MultiplyPoint3x4(turn.center), turn.rotation, turn.scale, turn.size).Enclosing();
    return {bounds.center, bounds.extents};
}

float BoxCollider::ReachOf(const RootTurn& turn) {
    // The centre lies within |scaled centre| of the position and the corners within |half size| of
    // the centre, for any unit rotation.
    return Vector3::Scale(turn.center, turn.scale).Magnitude() +
           0.5f * Vector3::Scale(turn.size, turn.scale).Magnitude();
}

Bounds BoxCollider::WorldBounds() const {
    CurrentBox();
    return worldBounds_;
}

bool BoxCollider::Raycast(const Ray& ray, float& distance, Vector3& normal) const {
    return CurrentBox().Raycast(ray, distance, normal);
}

float BoxCollider::Reach() const {
    const Vector3 scale = Object().LocalScale();
    if (!reachKnown_ || scale != reachTurn_.scale || center != reachTurn_.center || size != reachTurn_.size) {
        reachTurn_.scale = scale, reachTurn_.center = center, reachTurn_.size = size;
        reach_ = ReachOf(reachTurn_);
        reachKnown_ = true;
    }
    return reach_;
}

const LooseBounds& BoxCollider::RoughLooseBounds() const {
    const SceneObject& o = Object();
    if (roughKnown_ && o.OwnEdits() == roughEdits_ && center == roughCenter_ && size == roughSize_) return roughLoose_;
    const Vector3 p = o.LocalPosition();
    const float far = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    roughLoose_ = LooseBounds::AroundCube(p, RoughRoom(Reach(), o.LocalRotation(), far));
    roughEdits_ = o.OwnEdits(), roughCenter_ = center, roughSize_ = size, roughKnown_ = true;
    return roughLoose_;
}

bool BoxCollider::RaycastWithin(const RaySlabs& ray, float limit, float& distance, Vector3& normal) const {
    if (!RootBoxHolds()) {
        // A box that moved is ruled out roughly before its new box is worked out: most rays miss it.
        if (!Object().Parent() && ray.Misses(RoughLooseBounds(), limit)) return false;
        CurrentBox();
    }
    if (ray.Misses(looseBounds_, limit)) return false;
    return worldBox_.Raycast(ray.ray, distance, normal);
}

LooseBounds BoxCollider::GrownBounds() const {
    CurrentBox();
    return looseBounds_;
}

bool BoxCollider::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const OrientedBox& box = CurrentBox();
    if (looseBounds_.ApartFrom(sphereCenter, sphereRadius)) return false;
    return box.IntersectsSphere(sphereCenter, sphereRadius);
}

Vector3 SphereCollider::WorldCenter() const { return Object().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    const Vector3 s = Object().LossyScale();
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::WorldBounds() const { return Bounds(WorldCenter(), Vector3::One() * (2 * WorldRadius())); }

bool SphereCollider::Raycast(const Ray& ray, float& distance, Vector3& normal) const {
    const Vector3 c = WorldCenter();
    const float r = WorldRadius();
    const Vector3 m = ray.origin - c;
    const float along = Vector3::Dot(m, ray.direction);
    const float outside = m.SqrMagnitude() - r * r;
    if (outside <= 0) return false;  // starts inside (or on the surface)
    if (along > 0) return false;     // outside and heading away
    const float disc = along * along - outside;
    if (disc < 0) return false;
    distance = -along - std::sqrt(disc);
    if (distance < 0) distance = 0;
    normal = (ray.GetPoint(distance) - c).Normalized();
    return true;
}

bool SphereCollider::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const float reach = WorldRadius() + sphereRadius;
    return (WorldCenter() - sphereCenter).SqrMagnitude() <= reach * reach;
}

}  // namespace mf
