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

    // CheckSphere of one mask, asked many times in a row while the colliders stand still (a search
    // for a free spot draws one spot after another): the colliders of the mask are gathered once,
    // each with a grown box that rules most spheres out by a few comparisons. Every answer is
    // CheckSphere's own as long as no collider moves, changes, joins or leaves meanwhile; make one
    // for each search and let it go before anything moves.
    class SphereChecks {
    public:
        SphereChecks(const PhysicsWorld& world, LayerMask mask);
        ~SphereChecks();
        SphereChecks(const SphereChecks&) = delete;
        SphereChecks& operator=(const SphereChecks&) = delete;

        bool Touches(Vector3 center, float radius) const;

    private:
        const PhysicsWorld& world_;
        LayerMask mask_;
        bool gathered_ = false;  // false while another search holds the world's list: it asks the world
    };

    // Settles the trigger contacts.
    void FixedStep(float step) override;

    // Live colliders known to the world.
    int ColliderCount() const { return liveCount_; }
    // Trigger contacts being kept.
    int ContactCount() const;

private:
    friend class Collider;
    // Whether two boxes overlapped, as last found for a kept contact, and the versions of the two
    // boxes it was found for: most contacts stay put, step after step.
    struct OverlapMemo {
        const Collider* trigger = nullptr;  // the side the test was made from
        uint64_t triggerBox = 0, otherBox = 0;
        bool overlaps = false;
    };
    struct Contact {
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        unsigned seenInStep = 0;
        bool alive = false;
        OverlapMemo memo;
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
    bool AnyTriggerTakesPart() const;
    // Reads every collider's bounds, or a rough box around them, as the step begins.
    void KeepStepStart();
    void KeepStartOf(size_t slot);
    // Whether the collider's bounds as they stood when the step began meet `bounds`. One added since
    // is read as it is now.
    // Bounds by their corners, worked out once: a step tests every slot's against each trigger's.
    struct Corners {
        Vector3 lo, hi;
        static Corners Of(const Bounds& bounds) { return {bounds.Min(), bounds.Max()}; }
        // Bounds::Intersects, on the corners it would work out.
        bool Meet(const Corners& o) const {
            return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
                   hi.z >= o.lo.z;
        }
    };
    bool MeetsAtStepStart(size_t slot, const Corners& bounds) {
        if (slot >= keptCount_) return bounds.Meet(Corners::Of(colliders_[slot]->WorldBounds()));
        const StartBox& start = startBoxes_[slot];
        if (!bounds.Meet(start.corners)) return false;
        return !start.rough || bounds.Meet(CornersAtStepStart(slot));
    }
    Corners CornersAtStepStart(size_t slot);
    // The first slot from `from` on, below keptCount_, whose start box (or the rough box kept for
    // it) meets `bounds`; keptCount_ when there is none.
    size_t NextMeetingAtStepStart(size_t from, const Corners& bounds) const;
    // Tries the trigger in slot i against every collider, as the step's handlers leave them.
    void SettlePairsOf(size_t i);
    // Makes or keeps the contact of the trigger in slot i and the collider in slot j, if they meet.
    void TryPair(size_t i, size_t j, const Corners& triggerCorners);
    // The live contact of the pair, either way round, or none.
    Contact* FindContact(const Collider* trigger, const Collider* other);
    // trigger->Overlaps(*other), taken from the pair's contact while neither box has changed.
    bool PairOverlaps(size_t triggerSlot, size_t otherSlot, Contact* contact);
    void TouchPair(Collider* trigger, Collider* other, Contact* contact);
    void ReportLostContacts();
    void LeaveAllContactsOf(const Collider* collider);
    void Report(size_t index, Moment moment);
    static void Tell(Collider& listener, Collider& other, Moment moment);
    void Compact();

    Scene* scene_ = nullptr;
    std::vector<Collider*> colliders_;  // empty slots are cleared to nullptr until compacted
    // Kept from step to step for each slot of colliders_, for a box on an object without a parent:
    // its bounds less the position, which hold while the turn of its shape reads the same bit for
    // bit (most boxes stand still or only move), and its reach, which holds while its scale, centre
    // and size do (a box that turns as it goes is ruled out by a rough box).
    struct Kept {
        bool box = false;
        bool nowKnown = false;  // `now` and the slot's start box hold while the object reads `edits`
        bool spanKnown = false;
        bool reachKnown = false;
        // What every step reads first, together.
        uint64_t edits = 0;              // the object's own edits when `now` was read
        BoxCollider::RootShape now;      // as this step began
        BoxCollider::RootTurn spanTurn;  // what `span` was worked out from
        BoxCollider::RootSpan span;
        BoxCollider::RootTurn reachTurn;  // what `reach` was worked out from, its rotation aside
        float reach = 0;
        // For a box on an object with a parent: the world stamp, centre and size its start box was
        // read at; the box holds while they read the same.
        bool stampKnown = false;
        uint64_t stamp = 0;
        Vector3 stampCenter, stampSize;
    };
    // The bounds as the step began, or a rough box around them until they are asked for.
    struct StartBox {
        Corners corners;
        bool rough = false;
    };
    // Whether a box read into `kept` last time still has the shape it had then, on its own or under
    // its parent: a box that stands still keeps its start box from step to step.
    static bool StillAsRead(const BoxCollider& box, const Kept& kept);
    // For a box on an object with a parent: whether its start box as last read still holds; notes
    // what it is read at now.
    static bool HoldsUnderParent(const BoxCollider& box, Kept& kept);
    std::vector<Kept> kept_;            // one for each slot of colliders_
    std::vector<StartBox> startBoxes_;  // one for each slot; read for the slots below keptCount_
    size_t keptCount_ = 0;              // slots from here on joined during this step and are read as they are
    // What SphereChecks gathered: the colliders of its mask with their grown boxes.
    struct SphereCandidate {
        LooseBounds grown;
        const Collider* collider = nullptr;
    };
    mutable std::vector<SphereCandidate> sphereCandidates_;
    mutable bool sphereCandidatesHeld_ = false;
    std::vector<Contact> contacts_;  // dead ones are kept until compacted
    unsigned step_ = 0;
    int liveCount_ = 0;
    int reporting_ = 0;  // > 0 while a step or a left report runs handlers
    bool needsCompact_ = false;
};

}  // namespace mf
