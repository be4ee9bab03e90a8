#pragma once
// The scene's physics: ray casts, sphere overlaps and trigger volumes over the live colliders.
// The scene setup makes one, then `AttachTo(scene)` (or `scene.Provide(&world)` and
// `scene.AddFrameSystem(&world)`); colliders find it through the scene's services.
//
// Queries filter by the layer of each collider's object and see trigger volumes too. A ray that
// starts inside a collider does not hit that collider. Colliders on inactive or destroyed objects,
// and disabled colliders, are never found.
//
// Trigger volumes are settled once per fixed step: for every trigger collider, each live collider
// of any layer that overlaps it (other than those on its own object) makes a contact. A new
// contact reports entered, a kept one stayed, a lost one left; both objects hear it, each told
// about the other collider. A collider that is disabled, deactivated or destroyed while in a
// contact reports left at that moment, to whichever side is still listening.
//
// Nothing here allocates per query or per step once the lists have grown to the scene's size.
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/collider.h"
#include "platform/handle.h"
#include "platform/layers.h"
#include "platform/scene.h"

namespace mf {

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Handle<Collider> collider;  // reads empty once the collider is destroyed

    SceneObject* Object() const { return collider ? &collider->Object() : nullptr; }
};

class PhysicsWorld : public FrameSystem {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Lets go of every collider. It does not touch the scene, which may already be gone.
    ~PhysicsWorld() override;

    // Provides this world to the scene and runs it in the scene's fixed steps; colliders already
    // live in the scene join at once. Detach before destroying the world if the scene is to run
    // on without it.
    void AttachTo(Scene& scene);
    void Detach();

    // The nearest hit along the ray within maxDistance, or none.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kNoLimit,
                                      LayerMask mask = LayerMask::Everything()) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kNoLimit,
                 LayerMask mask = LayerMask::Everything()) const;
    // Whether the nearest hit that Raycast would report with these arguments is a collider on
    // `target` or on an object below it. Cheaper than Raycast when the answer is no: it stops at
    // the first collider found in front. `blocker` is tried first and, on a no, names the collider
    // in front; a caller aiming at things again and again keeps it, since what stood in front of
    // one ray tends to stand in front of the next.
    bool NearestHitIsOn(const SceneObject& target, const Ray& ray, float maxDistance, LayerMask mask,
                        Handle<Collider>& blocker) const;
    // Every collider the ray crosses within maxDistance, up to hits.size(), in no particular
    // order; returns how many were written. Colliders beyond the array's room are left out.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kNoLimit,
                        LayerMask mask = LayerMask::Everything()) const;
    // The colliders touching the sphere, up to out.size(); returns how many were written.
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<Collider*> out) const;
    // Whether any collider of the mask touches the sphere.
    bool CheckSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything()) const;

    // Settles the trigger contacts.
    void FixedStep(float step) override;

    // Live colliders known to the world.
    int ColliderCount() const { return liveCount_; }
    // Trigger contacts being kept.
    int ContactCount() const;

private:
    friend class Collider;
    struct Contact {
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        unsigned seenInStep = 0;
        bool alive = false;
    };
    enum class Moment { Entered, Stayed, Left };

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    // Drops a collider that is being freed without its disabled moment; reports nothing.
    void Forget(Collider* collider);
    void RemoveFromList(Collider* collider);
    static bool Usable(const Collider* collider);
    // Taking part in queries of this mask.
    bool Queried(const Collider* collider, LayerMask mask) const {
        return collider && mask.Contains(collider->Layer()) && Usable(collider);
    }
    // Whether the collider is hit nearer along the ray than `distance`, or at it from an earlier
    // slot: where Raycast would prefer it to the hit at `slot`.
    static bool HitBefore(const Collider& collider, const RaySlabs& ray, float distance, int slot);
    // Keeps what every collider's bounds are worked out from as it is now, for the rest of the step.
    void CacheBounds();
    Bounds BoundsAtStepStart(size_t slot) const;
    // Whether the collider's bounds as they stood when the step began meet `bounds`. A box on an
    // object without a parent is ruled out by a rough box first, so one far off is not worked out.
    bool MeetsAtStepStart(size_t slot, const Bounds& bounds) const;
    void TouchPair(Collider* trigger, Collider* other);
    void ReportLostContacts();
    void LeaveAllContactsOf(const Collider* collider);
    void Report(size_t index, Moment moment);
    static void Tell(Collider& listener, Collider& other, Moment moment);
    void Compact();

    Scene* scene_ = nullptr;
    std::vector<Collider*> colliders_;  // empty slots are cleared to nullptr until compacted
    // What the step's cheap test reads for colliders_: a box on an object without a parent keeps
    // its shape, any other collider its world bounds.
    struct StepStart {
        bool rooted = false;
        Bounds bounds;
        BoxCollider::RootShape shape;
    };
    std::vector<StepStart> bounds_;
    bool boundsKept_ = false;        // whether bounds_ holds this step's bounds
    std::vector<Contact> contacts_;  // dead ones are kept until compacted
    unsigned step_ = 0;
    int liveCount_ = 0;
    int reporting_ = 0;  // > 0 while a step or a left report runs handlers
    bool needsCompact_ = false;
};

}  // namespace mf
