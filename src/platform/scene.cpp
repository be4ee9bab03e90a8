#include "platform/scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace mf {

// Lower execution order first; equal orders in creation order.
bool Scene::RunsBefore(const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

namespace {
// Too many fixed steps in one frame (a long hitch) would only make the hitch longer.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Scene::Scene(uint64_t seed) : random_(seed) {}

Scene::~Scene() {
    tearingDown_ = true;
    for (SceneObject* root : std::vector<SceneObject*>(roots_)) root->MarkDestroyed();
    FreeDestroyed();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    objects_.push_back(std::move(owned));
    object.activeSelf_ = active;
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&object);
    object.activeInHierarchy_ = active && (!parent || parent->ActiveInHierarchy());
    return object;
}

SceneObject& Scene::Instantiate(const Template& recipe, SceneObject* parent) {
    SceneObject& root = CreateObject(recipe.name, parent, false);
    if (recipe.build) recipe.build(root);
    root.SetActive(true);
    return root;
}

SceneObject& Scene::Instantiate(const Template& recipe, Vector3 position, Quaternion rotation, SceneObject* parent) {
    SceneObject& root = CreateObject(recipe.name, parent, false);
    if (recipe.build) recipe.build(root);
    root.SetPosition(position);
    root.SetRotation(rotation);
    root.SetActive(true);
    return root;
}

void Scene::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({Handle<SceneObject>(object), time_.Time() + delaySeconds});
        return;
    }
    object->MarkDestroyed();
}

void Scene::Register(Component* c) {
    c->order_ = c->ExecutionOrder();
    c->sequence_ = nextSequence_++;
    pending_.push_back(c);
    joined_.push_back(c);
    startsDue_ = true;
}

void Scene::RaiseCreated(Component* c) {
    c->created_ = true;
    c->OnCreated();
}

void Scene::RefreshEnabledMoment(Component* c) {
    // Every change of enabled, active in hierarchy or destroyed passes here (destruction also
    // clears the flag at once), so the cached flag is always current.
    const bool activeAndEnabled = c->enabled_ && !c->IsDestroyed() && c->object_->activeInHierarchy_;
    c->activeAndEnabled_ = activeAndEnabled;
    if (activeAndEnabled && !c->started_) startsDue_ = true;
    const bool want = c->created_ && activeAndEnabled;
    if (want == c->enabledMomentSent_) return;
    c->enabledMomentSent_ = want;
    if (want)
        c->OnEnabled();
    else
        c->OnDisabled();
}

void Scene::InsertSorted(std::vector<Component*>& list, Component* c) {
    list.insert(std::upper_bound(list.begin(), list.end(), c, RunsBefore), c);
}

void Scene::MergePendingComponents() {
    if (pending_.empty()) return;
    for (Component* c : pending_)
        if (!c->IsDestroyed()) InsertSorted(components_, c);
    pending_.clear();
}

void Scene::RunFirstFrameSteps() {
    // Components created by another's first-frame step get theirs in the same frame.
    // The lists keep their buffers from frame to frame, and neither the sort nor the merge needs
    // scratch (creation numbers are unique, so the order is total): components that wait,
    // disabled, for their first frame are carried over every frame without touching the heap.
    for (int pass = 0; pass < 16 && startsDue_ && (!unstarted_.empty() || !joined_.empty()); ++pass) {
        startsDue_ = false;
        std::vector<Component*>& batch = startBatch_;
        batch.clear();
        // Carried-over components keep their order, so only the newcomers are sorted and merged
        // in: a new box does not sort the hundreds of pooled effects that wait.
        std::sort(joined_.begin(), joined_.end(), RunsBefore);
        std::merge(unstarted_.begin(), unstarted_.end(), joined_.begin(), joined_.end(), std::back_inserter(batch),
                   RunsBefore);
        unstarted_.clear();
        joined_.clear();
        bool ranAny = false;
        for (Component* c : batch) {
            if (c->IsDestroyed()) continue;
            if (!c->IsActiveAndEnabled()) {
                unstarted_.push_back(c);  // starts once it is first enabled and active
                continue;
            }
            c->started_ = true;
            ranAny = true;
            // Only a started component can have every-frame or after-frame work, so the lists
            // never carry the many that wait inactive (pooled effects, blocks of unbought land).
            InsertSorted(everyFrame_, c);
            InsertSorted(afterFrame_, c);
            c->OnFirstFrame();
        }
        if (!ranAny) break;
    }
    startBatch_.clear();
}

void Scene::Frame(float dt) {
    time_.Advance(dt);
    routines_.SetClock(time_.Time(), time_.FrameCount());

    fixedAccumulator_ += dt;
    for (int steps = 0; fixedAccumulator_ >= FrameTime::kFixedStep; ++steps) {
        fixedAccumulator_ -= FrameTime::kFixedStep;
        if (steps >= kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        for (FrameSystem* s : systems_) s->FixedStep(FrameTime::kFixedStep);
    }
    for (FrameSystem* s : systems_) s->DispatchInput();

    MergePendingComponents();
    RunFirstFrameSteps();
    MergePendingComponents();

    // Components that join during these steps wait for the next frame's.
    const size_t everyFrameCount = everyFrame_.size();
    const size_t afterFrameCount = afterFrame_.size();
    RunEveryFrameSteps(everyFrameCount);
    routines_.ResumeDue();
    RunAfterFrameSteps(afterFrameCount);

    DestroyDue();
    FreeDestroyed();
    keyboard_.EndFrame();
    for (FrameSystem* s : systems_) s->FrameEnded(time_.Time());
}

namespace {
bool ReadyForFrameSteps([[maybe_unused]] const Component* c, bool cachedActiveAndEnabled) {
    assert(cachedActiveAndEnabled == c->IsActiveAndEnabled());
    return cachedActiveAndEnabled;
}
}  // namespace

void Scene::RunEveryFrameSteps(size_t count) {
    bool anyWithout = false;
    for (size_t i = 0; i < count && i < everyFrame_.size(); ++i) {
        Component* c = everyFrame_[i];
        if (!c->started_ || !ReadyForFrameSteps(c, c->activeAndEnabled_)) continue;
        c->OnEveryFrame();
        anyWithout |= c->noEveryFrameWork_;
    }
    if (anyWithout) std::erase_if(everyFrame_, [](const Component* c) { return c->noEveryFrameWork_; });
}

void Scene::RunAfterFrameSteps(size_t count) {
    bool anyWithout = false;
    for (size_t i = 0; i < count && i < afterFrame_.size(); ++i) {
        Component* c = afterFrame_[i];
        if (!c->started_ || !ReadyForFrameSteps(c, c->activeAndEnabled_)) continue;
        c->OnAfterFrame();
        anyWithout |= c->noAfterFrameWork_;
    }
    if (anyWithout) std::erase_if(afterFrame_, [](const Component* c) { return c->noAfterFrameWork_; });
}

void Scene::DestroyDue() {
    if (delayed_.empty()) return;
    const double now = time_.Time();
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].target) {
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else if (delayed_[i].when <= now) {
            SceneObject* target = delayed_[i].target.Get();
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
            target->MarkDestroyed();
        } else {
            ++i;
        }
    }
}

void Scene::FreeDestroyed() {
    // A destroyed moment may destroy more; settle before freeing.
    for (int pass = 0; pass < 16 && anyDestroyed_; ++pass) {
        anyDestroyed_ = false;
        std::vector<SceneObject*> doomed;
        for (auto& o : objects_)
            if (o->IsDestroyed()) doomed.push_back(o.get());
        for (SceneObject* o : doomed)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->enabledMomentSent_) {
                    c->enabledMomentSent_ = false;
                    c->OnDisabled();
                }
                if (c->created_) {
                    c->created_ = false;
                    c->OnDestroyed();
                }
            }
        if (anyDestroyed_) continue;  // moments destroyed more objects: collect them too

        auto gone = [](const Component* c) { return c->IsDestroyed(); };
        std::erase_if(components_, gone);
        std::erase_if(everyFrame_, gone);
        std::erase_if(afterFrame_, gone);
        std::erase_if(pending_, gone);
        std::erase_if(unstarted_, gone);
        std::erase_if(joined_, gone);
        for (SceneObject* o : doomed) {
            SceneObject* parent = o->parent_;
            if (!parent)
                std::erase(roots_, o);
            else if (!parent->IsDestroyed())
                std::erase(parent->children_, o);
        }
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->IsDestroyed(); });
    }
}

void Scene::Pause(bool paused) {
    MergePendingComponents();
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsDestroyed() && c->created_) c->OnPaused(paused);
    for (FrameSystem* s : systems_) s->ScenePaused(paused);
}

void Scene::Quit() {
    MergePendingComponents();
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsDestroyed() && c->created_) c->OnQuitting();
    for (FrameSystem* s : systems_) s->SceneQuitting();
}

void Scene::RemoveFrameSystem(FrameSystem* system) { std::erase(systems_, system); }

}  // namespace mf
