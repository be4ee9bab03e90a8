#pragma once
// Reuses instances of short-lived templates (puffs, floating texts, chunks) instead of building
// and freeing them again and again. A scene service: the scene setup makes one and attaches it to
// the scene, which provides it and lets it run the delayed returns in the scene's frame.
//
// A taken instance is active and placed where asked. A returned one is deactivated (its
// components get their disabled moment and its routines stop) and parked under the pool's holder
// object until it is taken again, when it is placed, re-parented and reactivated (enabled moments
// again; its created and first-frame moments ran once, when it was first built).
//
// Each instance knows its lease: a return, delayed or not, only counts for the lease it was made
// on, so a late delayed return never snatches an instance back from its next user, and a second
// return of the same lease is ignored.
#include <limits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/quaternion.h"
#include "platform/scene.h"

namespace mf {

// Marks an instance as the pool's; added to every instance the pool builds.
class ObjectPool;

class PooledInstance final : public Component {
public:
    const Template* Recipe() const { return recipe_; }
    bool InPool() const { return inPool_; }
    unsigned Lease() const { return lease_; }

private:
    friend class ObjectPool;
    const Template* recipe_ = nullptr;
    const ObjectPool* owner_ = nullptr;
    unsigned lease_ = 0;
    bool inPool_ = false;
};

class ObjectPool : public FrameSystem {
public:
    ObjectPool() = default;
    // The same as AttachTo(scene) right away.
    explicit ObjectPool(Scene& scene) { AttachTo(scene); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() override = default;

    // Provides the pool to the scene and runs the delayed returns at the end of each frame. Take
    // needs an attached pool.
    void AttachTo(Scene& scene);
    // Leaves the scene's services and frame, for a pool that goes before its scene does. A pool
    // that outlives its scene needs nothing: it holds only weak handles into it.
    void Detach();

    // An instance of `recipe` at the world position and rotation, under `parent` when given.
    // Templates are told apart by address, so keep each one in one place.
    SceneObject& Take(const Template& recipe, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr);
    // Puts the instance back now, or after `delaySeconds` of game time. An object the pool did
    // not build is destroyed instead (after the delay).
    void Return(SceneObject& instance, float delaySeconds = 0);

    // Instances of `recipe` waiting in the pool.
    int IdleCount(const Template& recipe) const;
    // Returns whose time has not come yet.
    int PendingReturns() const { return static_cast<int>(delayed_.size()); }

    void FrameEnded(double now) override;

private:
    // Instances are held through their markers: a marker lives and dies with its object, and
    // holding it spares a search of the object's components at every take and return.
    struct Bucket {
        const Template* recipe = nullptr;
        std::vector<Handle<PooledInstance>> idle;
    };
    struct DelayedReturn {
        Handle<PooledInstance> marker;
        unsigned lease = 0;
    };

    Bucket& BucketOf(const Template& recipe);
    const Bucket* FindBucket(const Template& recipe) const;
    PooledInstance* TakeIdle(Bucket& bucket);
    static PooledInstance* MarkerOf(const SceneObject& instance);
    SceneObject& Build(const Template& recipe, Vector3 position, Quaternion rotation, SceneObject* parent);
    void Park(SceneObject& instance, PooledInstance& marker);
    size_t PassReturnsNotDue(size_t from, double now, double& earliest) const;
    void DropDelayed(size_t at);
    SceneObject& Holder();

    Scene* scene_ = nullptr;
    Handle<SceneObject> holder_;
    std::vector<Bucket> buckets_;
    std::vector<DelayedReturn> delayed_;
    // When each of delayed_ is due, at the same index: a frame's look for the due ones reads these
    // alone, two at a time.
    std::vector<double> delayedWhen_;
    // The earliest time among delayed_, and the scene's destroyed count at the last look: while
    // neither has come round, a look at delayed_ would find nothing to do.
    double earliestReturn_ = std::numeric_limits<double>::infinity();
    uint64_t destroyedSeen_ = 0;
};

}  // namespace mf
