#include "platform/object_pool.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mf {

void ObjectPool::AttachTo(Scene& scene) {
    if (scene_ == &scene) return;
    Detach();
    buckets_.clear();  // instances of another scene are of no use here
    delayed_.clear();
    delayedWhen_.clear();
    earliestReturn_ = std::numeric_limits<double>::infinity();
    destroyedSeen_ = scene.DestroyedCount();
    holder_.Reset();
    scene_ = &scene;
    scene.Provide(this);
    scene.AddFrameSystem(this);
}

void ObjectPool::Detach() {
    if (!scene_) return;
    scene_->RemoveFrameSystem(this);
    if (scene_->Service<ObjectPool>() == this) scene_->Provide<ObjectPool>(nullptr);
    scene_ = nullptr;
}

SceneObject& ObjectPool::Take(const Template& recipe, Vector3 position, Quaternion rotation, SceneObject* parent) {
    Bucket& bucket = BucketOf(recipe);
    PooledInstance* marker = TakeIdle(bucket);
    if (!marker) return Build(recipe, position, rotation, parent);
    SceneObject* instance = &marker->Object();
    marker->inPool_ = false;
    ++marker->lease_;
    instance->SetParent(parent, false);
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    instance->SetActive(true);
    return *instance;
}

PooledInstance* ObjectPool::TakeIdle(Bucket& bucket) {
    while (!bucket.idle.empty()) {
        PooledInstance* candidate = bucket.idle.back().Get();
        bucket.idle.pop_back();
        if (candidate) return candidate;
    }
    return nullptr;
}

PooledInstance* ObjectPool::MarkerOf(const SceneObject& instance) {
    // The marker is added after everything the recipe builds, so it is looked for from the back.
    // An object has at most one (only Build adds it), so this finds what GetComponent would.
    const auto& components = instance.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if ((*it)->IsExactly<PooledInstance>() && !(*it)->IsDestroyed()) return static_cast<PooledInstance*>(it->get());
    return nullptr;
}

SceneObject& ObjectPool::Build(const Template& recipe, Vector3 position, Quaternion rotation, SceneObject* parent) {
    SceneObject& instance = scene_->Instantiate(recipe, position, rotation, parent);
    auto& marker = instance.AddComponent<PooledInstance>();
    marker.recipe_ = &recipe;
    marker.owner_ = this;
    marker.lease_ = 1;
    return instance;
}

void ObjectPool::Return(SceneObject& instance, float delaySeconds) {
    if (instance.IsDestroyed()) return;
    PooledInstance* marker = MarkerOf(instance);
    if (!marker || marker->owner_ != this) {
        scene_->Destroy(&instance, delaySeconds);
        return;
    }
    if (marker->inPool_) return;
    if (delaySeconds > 0) {
        const double when = scene_->Time().Time() + delaySeconds;
        delayed_.push_back({Handle<PooledInstance>(marker), marker->lease_});
        delayedWhen_.push_back(when);
        earliestReturn_ = std::min(earliestReturn_, when);
        return;
    }
    Park(instance, *marker);
}

void ObjectPool::Park(SceneObject& instance, PooledInstance& marker) {
    marker.inPool_ = true;
    instance.SetActive(false);
    // Out from under its user's objects, so their destruction cannot take the instance with them.
    instance.SetParent(&Holder(), false);
    BucketOf(*marker.recipe_).idle.push_back(Handle<PooledInstance>(&marker));
}

void ObjectPool::FrameEnded(double now) {
    // A return is taken out when it is due or its instance has gone; most frames neither happens.
    bool noneGone = scene_->DestroyedCount() == destroyedSeen_;
    if (now < earliestReturn_ && noneGone) return;
    destroyedSeen_ = scene_->DestroyedCount();
    // Every return that stays is passed over exactly once below (also one made while parking), so
    // the next earliest time is gathered on the way. While nothing has been destroyed since the last
    // look (a parked instance's disabled moments may destroy something), every marker is still
    // there: a return that is not due stays without a look at it.
    double earliest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < delayed_.size();) {
        if (noneGone) {
            i = PassReturnsNotDue(i, now, earliest);
            if (i == delayed_.size()) break;
        } else if (const double when = delayedWhen_[i]; when > now && delayed_[i].marker) {
            earliest = std::min(earliest, when);
            ++i;
            continue;
        }
        PooledInstance* marker = delayed_[i].marker.Get();
        const unsigned lease = delayed_[i].lease;
        DropDelayed(i);
        if (!marker || marker->inPool_ || marker->lease_ != lease) continue;
        Park(marker->Object(), *marker);
        noneGone = noneGone && scene_->DestroyedCount() == destroyedSeen_;
    }
    earliestReturn_ = earliest;
}

size_t ObjectPool::PassReturnsNotDue(size_t from, double now, double& earliest) const {
    // The first return from `from` on that is due, gathering the earliest time of those passed. At
    // a thousand animals over five hundred texts wait, and most frames have one due.
    const double* when = delayedWhen_.data();
    const size_t count = delayedWhen_.size();
    size_t i = from;
    double soonest = earliest;
#if defined(__SSE2__)
    const __m128d nowPair = _mm_set1_pd(now);
    __m128d soonestPair = _mm_set1_pd(soonest);
    for (; i + 2 <= count; i += 2) {
        const __m128d pair = _mm_loadu_pd(when + i);
        if (_mm_movemask_pd(_mm_cmple_pd(pair, nowPair))) break;
        soonestPair = _mm_min_pd(soonestPair, pair);
    }
    soonest = std::min(_mm_cvtsd_f64(soonestPair), _mm_cvtsd_f64(_mm_unpackhi_pd(soonestPair, soonestPair)));
#endif
    for (; i < count && when[i] > now; ++i) soonest = std::min(soonest, when[i]);
    earliest = soonest;
    return i;
}

void ObjectPool::DropDelayed(size_t at) {
    // The last takes its place, as the look for due returns expects.
    delayed_[at] = std::move(delayed_.back());
    delayed_.pop_back();
    delayedWhen_[at] = delayedWhen_.back();
    delayedWhen_.pop_back();
}

int ObjectPool::IdleCount(const Template& recipe) const {
    const Bucket* bucket = FindBucket(recipe);
    if (!bucket) return 0;
    int count = 0;
    for (const auto& h : bucket->idle) count += h ? 1 : 0;
    return count;
}

ObjectPool::Bucket& ObjectPool::BucketOf(const Template& recipe) {
    for (Bucket& bucket : buckets_)
        if (bucket.recipe == &recipe) return bucket;
    buckets_.push_back({&recipe, {}});
    return buckets_.back();
}

const ObjectPool::Bucket* ObjectPool::FindBucket(const Template& recipe) const {
    for (const Bucket& bucket : buckets_)
        if (bucket.recipe == &recipe) return &bucket;
    return nullptr;
}

SceneObject& ObjectPool::Holder() {
    if (SceneObject* holder = holder_.Get()) return *holder;
    SceneObject& made = scene_->CreateObject("Object pool");
    holder_ = Handle<SceneObject>(&made);
    return made;
}

}  // namespace mf
