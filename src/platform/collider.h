#pragma once
// Colliders give a scene object a shape for the physics queries and trigger volumes. A collider
// takes part while it is enabled on an active object: it joins the scene's physics world (the
// `PhysicsWorld` service, when the scene has one) in its enabled moment and leaves it in its
// disabled moment, which also runs when it is destroyed. Its layer is its object's layer.
//
// Shapes are given in the object's local space and follow the object: the centre is transformed
// by the object's full transform, the shape is turned by its world rotation and sized by its lossy
// (world) scale.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/component.h"
#include "platform/loose_bounds.h"
#include "platform/oriented_box.h"
#include "platform/scene_object.h"

namespace mf {

class PhysicsWorld;

class Collider : public Component {
public:
    // A trigger volume reports what enters, stays in and leaves it; it is still found by ray
    // casts and overlap queries.
    bool isTrigger = false;

    ~Collider() override;
    int Layer() const { return Object().Layer(); }
    PhysicsWorld* World() const { return world_; }
    // Taking part now: enabled, its object active, not destroyed.
    bool IsLive() const { return IsActiveAndEnabled(); }

    // World-space shape tests.
    virtual Bounds WorldBounds() const = 0;
    virtual bool Raycast(const Ray& ray, float& distance, Vector3& normal) const = 0;
    virtual bool OverlapsSphere(Vector3 center, float radius) const = 0;
    // Raycast for a caller that keeps only hits within `limit`: a shape the ray surely cannot reach
    // that near may be passed over without the exact test; any other answer is Raycast's own.
    virtual bool RaycastWithin(const RaySlabs& ray, float /*limit*/, float& distance, Vector3& normal) const {
        return Raycast(ray.ray, distance, normal);
    }
    // A box around the shape, grown far beyond the shape tests' rounding: a sphere apart from it
    // surely misses the shape. Unbounded where the shape keeps none.
    virtual LooseBounds GrownBounds() const { return {}; }
    // Whether two colliders' shapes touch, whatever their kinds.
    bool Overlaps(const Collider& other) const;

protected:
    void OnEnabled() final;
    void OnDisabled() final;

    enum class Kind { Box, Sphere };
    virtual Kind ShapeKind() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // index in the world's list
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    OrientedBox WorldBox() const;
    // Changes whenever the world box is worked out anew: while it reads the same, so does the box.
    uint64_t BoxVersion() const {
        CurrentBox();
        return boxVersion_;
    }
    Bounds WorldBounds() const override;
    bool Raycast(const Ray& ray, float& distance, Vector3& normal) const override;
    bool OverlapsSphere(Vector3 sphereCenter, float radius) const override;
    bool RaycastWithin(const RaySlabs& ray, float limit, float& distance, Vector3& normal) const override;
    LooseBounds GrownBounds() const override;

    // What the world bounds of a box on an object without a parent are worked out from, read from
    // the object's own transform without working the world transform out: its position, and the rest.
    struct RootTurn {
        Quaternion rotation;
        Vector3 scale;
        Vector3 center, size;
    };
    struct RootShape {
        Vector3 position;
        RootTurn turn;
    };
    // False when the object has a parent.
    bool ReadRootShape(RootShape& shape) const {
        const SceneObject& o = Object();
        if (o.Parent()) return false;
        shape = {o.LocalPosition(), {o.LocalRotation(), o.LocalScale(), center, size}};
        return true;
    }
    // The world bounds less the position. Worked out once for a turn, they give the bounds wherever
    // the object stands as {offset + position, extents}, every coordinate equal to WorldBounds()'s
    // own: a box that only moves, as most do, costs three sums.
    struct RootSpan {
        Vector3 offset;
        Vector3 extents;
    };
    static RootSpan SpanOf(const RootTurn& turn);
    // How far from the position the box can reach whatever its rotation, for a rough box around its
    // bounds; it depends on the scale, the centre and the size alone.
    static float ReachOf(const RootTurn& turn);
    // A box around the bounds with room to spare, from that reach: a few sums where the rotation
    // changes from step to step, instead of the box's whole working.
    static Bounds RoughBoundsAt(float reach, Quaternion rotation, Vector3 position) {
        const Vector3 p = position;
        const float far = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        const float room = RoughRoom(reach, rotation, far);
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        if (!(far + room < kInfinity)) return Bounds(Vector3::Zero(), Vector3::One() * kInfinity);  // never rules out
        return Bounds(p, Vector3::One() * (2 * room));
    }
    // The rough box's half width, for a position whose largest coordinate is `far` across.
    static float RoughRoom(float reach, Quaternion rotation, float far) {
        // A rotation off unit length by a factor 1 + e stretches what it turns by at most 1 + 2|e|;
        // the slack covers the rounding of the box's working many times over.
        const float stretch = 1 + 2 * std::fabs(Quaternion::Dot(rotation, rotation) - 1);
        return reach * stretch + 1e-3f + 1e-4f * (reach * stretch + far);
    }
    static Bounds BoundsAt(const RootSpan& span, Vector3 position) {
        Bounds bounds;
        bounds.center = span.offset + position;
        bounds.extents = span.extents;
        return bounds;
    }

protected:
    Kind ShapeKind() const override { return Kind::Box; }

private:
    // The world box, worked out anew only when the object or the shape has changed; asked for by
    // every ray and trigger step, so the look at whether it still holds is inline.
    const OrientedBox& CurrentBox() const {
        const uint64_t stamp = Object().WorldStamp();
        if (boxKnown_ && stamp == boxStamp_ && center == boxCenter_ && size == boxSize_) return worldBox_;
        return WorkOutBox(stamp);
    }
    const OrientedBox& WorkOutBox(uint64_t stamp) const;
    // Whether the box as last worked out still holds, told without working out the world
    // transform: false for an object with a parent.
    bool RootBoxHolds() const {
        const SceneObject& o = Object();
        return boxKnown_ && boxOnRoot_ && !o.Parent() && o.OwnEdits() == boxEdits_ && center == boxCenter_ &&
               size == boxSize_;
    }
    // For a box on an object without a parent whose box has changed: the grown box of a rough box
    // around its reach, which holds the grown box of its bounds, kept while the object and the
    // shape read the same (a box may be asked many times between two moves).
    const LooseBounds& RoughLooseBounds() const;
    // ReachOf the box's present scale, centre and size.
    float Reach() const;
    static OrientedBox BoxFrom(Vector3 worldCenter, Quaternion rotation, Vector3 lossyScale, Vector3 size);

    // The world box as last worked out, its bounds, and what they were worked out from: boxes are
    // tested far more often (every ray, every trigger step) than their objects move.
    mutable OrientedBox worldBox_;
    mutable Bounds worldBounds_;
    mutable LooseBounds looseBounds_;
    mutable uint64_t boxStamp_ = 0;
    mutable uint64_t boxVersion_ = 0;
    mutable Vector3 boxCenter_, boxSize_;
    mutable bool boxKnown_ = false;
    mutable bool boxOnRoot_ = false;  // worked out for an object without a parent, at its own edits:
    mutable uint64_t boxEdits_ = 0;
    // The reach as last worked out, and the scale, centre and size it was worked out from.
    mutable RootTurn reachTurn_;
    mutable float reach_ = 0;
    mutable bool reachKnown_ = false;
    // The rough grown box as last worked out, and the edits and shape it was worked out at.
    mutable LooseBounds roughLoose_;
    mutable uint64_t roughEdits_ = 0;
    mutable Vector3 roughCenter_, roughSize_;
    mutable bool roughKnown_ = false;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 WorldCenter() const;
    // Scaled by the largest axis of the lossy scale, so the sphere stays a sphere.
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    bool Raycast(const Ray& ray, float& distance, Vector3& normal) const override;
    bool OverlapsSphere(Vector3 sphereCenter, float radius) const override;

protected:
    Kind ShapeKind() const override { return Kind::Sphere; }
};

}  // namespace mf
