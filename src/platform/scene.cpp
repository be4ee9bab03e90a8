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
    object.sequence_ = nextObjectSequence_++;
    object.index_ = objects_.size();
    objects_.push_back(std::move(owned));
    object.activeSelf_ = active;
    object.parent_ = parent;
    object.JoinSiblings();
    object.MarkShapeChanged();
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
    if (inFirstFramePass_) {
        c->joinedInPass_ = firstFramePass_;
        joinedThisPass_.push_back(c);
    }
}

void Scene::RaiseCreated(Component* c) {
    c->created_ = true;
    c->OnCreated();
}

void Scene::SyncActiveAndEnabled(Component* c) {
    c->activeAndEnabled_ = c->WorksOutActiveAndEnabled();
    SyncRunningLists(c);
}

namespace {
// Puts `c` into the sorted list or takes it out, as `wanted` says; `in` remembers which.
template <class Insert, class Erase>
void PlaceInList(bool& in, bool wanted, unsigned long& edits, Insert insert, Erase erase) {
    if (in == wanted) return;
    in = wanted;
    if (wanted)
        insert();
    else
        erase();
    ++edits;
}
}  // namespace

void Scene::SyncRunningLists(Component* c) {
    const bool running = c->started_ && c->activeAndEnabled_;
    PlaceInList(
        c->inEveryFrame_, running && !c->noEveryFrameWork_ && !c->everyFrameIdle_, everyFrameEdits_,
        [&] { InsertSorted(everyFrame_, c); }, [&] { EraseSorted(everyFrame_, c); });
    PlaceInList(
        c->inAfterFrame_, running && !c->noAfterFrameWork_ && !c->afterFrameIdle_, afterFrameEdits_,
        [&] { InsertSorted(afterFrame_, c); }, [&] { EraseSorted(afterFrame_, c); });
    const bool joinedThisPass = inFirstFramePass_ && c->joinedInPass_ == firstFramePass_;
    unsigned long readyEdits = 0;  // the first-frame pass finds its place after every start anyway
    PlaceInList(
        c->inReadyToStart_, !c->started_ && c->activeAndEnabled_ && !joinedThisPass, readyEdits,
        [&] { InsertSorted(readyToStart_, c); }, [&] { EraseSorted(readyToStart_, c); });
}

void Scene::RefreshEnabledMoment(Component* c) {
    // Every change of enabled, active in hierarchy or destroyed passes here (destruction also
    // clears the flag at once), so the cached flag is always current.
    SyncActiveAndEnabled(c);
    SendEnabledMoment(c);
}

void Scene::SendEnabledMoment(Component* c) {
    const bool want = c->created_ && c->activeAndEnabled_;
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

void Scene::EraseSorted(std::vector<Component*>& list, const Component* c) {
    // Creation numbers are unique, so the order is total and `c` sits exactly where it sorts.
    const auto at = std::lower_bound(list.begin(), list.end(), c, RunsBefore);
    assert(at != list.end() && *at == c);
    list.erase(at);
}

size_t Scene::PositionAfter(const std::vector<Component*>& list, const Component* c) {
    return static_cast<size_t>(std::upper_bound(list.begin(), list.end(), c, RunsBefore) - list.begin());
}

void Scene::MergePendingComponents() {
    if (pending_.empty()) return;
    for (Component* c : pending_)
        if (!c->IsDestroyed()) InsertSorted(components_, c);
    pending_.clear();
}

void Scene::RunFirstFrameSteps() {
    // Components created by another's first-frame step get theirs in the same frame, in a later
    // pass; a component made ready by an earlier one's step starts in the same pass when it runs
    // later in order, else in the next pass.
    for (int pass = 0; pass < 16 && !readyToStart_.empty(); ++pass) RunFirstFramePass();
}

void Scene::RunFirstFramePass() {
    ++firstFramePass_;
    inFirstFramePass_ = true;
    for (size_t i = 0; i < readyToStart_.size();) {
        Component* c = readyToStart_[i];
        assert(c->WorksOutActiveAndEnabled() && !c->started_);
        c->started_ = true;
        SyncRunningLists(c);  // leaves the ready list for the every-frame and after-frame ones
        c->OnFirstFrame();
        i = PositionAfter(readyToStart_, c);
    }
    inFirstFramePass_ = false;
    for (Component* c : joinedThisPass_) SyncRunningLists(c);
    joinedThisPass_.clear();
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

    // Components that join during these steps wait for the next frame's first-frame pass.
    RunEveryFrameSteps();
    routines_.ResumeDue();
    RunAfterFrameSteps();

    DestroyDue();
    FreeDestroyed();
    keyboard_.EndFrame();
    for (FrameSystem* s : systems_) s->FrameEnded(time_.Time());
}

// A step may enable, disable, start or end others: the list then changed, and the loop goes on
// after this component's place, so later ones run as they stand now and earlier ones wait for
// the next frame. Every change of the list counts as an edit, so while the count holds, the
// list's buffer and length are the ones read before the step.
template <void (Component::*Step)()>
void Scene::RunRunningList(const std::vector<Component*>& running, const unsigned long& edits) {
    Component* const* list = running.data();
    size_t count = running.size();
    for (size_t i = 0; i < count;) {
        Component* c = list[i];
        assert(c->started_ && c->WorksOutActiveAndEnabled());
        const unsigned long editsBefore = edits;
        (c->*Step)();  // one with no work in this moment takes itself out of the list here
        if (editsBefore == edits) {
            ++i;
            continue;
        }
        list = running.data();
        count = running.size();
        i = PositionAfter(running, c);
    }
}

void Scene::RunEveryFrameSteps() { RunRunningList<&Component::OnEveryFrame>(everyFrame_, everyFrameEdits_); }

void Scene::RunAfterFrameSteps() { RunRunningList<&Component::OnAfterFrame>(afterFrame_, afterFrameEdits_); }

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
        // Moments run in the order the objects were created.
        std::sort(destroyed_.begin(), destroyed_.end(),
                  [](const SceneObject* a, const SceneObject* b) { return a->sequence_ < b->sequence_; });
        RaiseDestroyedMoments(destroyed_.size());
        if (anyDestroyed_) continue;  // moments destroyed more objects: collect them too
        ForgetDestroyedComponents();
        UnlinkAndFreeDestroyed();
    }
}

void Scene::RaiseDestroyedMoments(size_t count) {
    for (size_t k = 0; k < count; ++k) {
        SceneObject* o = destroyed_[k];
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
    }
}

void Scene::ForgetDestroyedComponents() {
    // The running lists lost them when they were marked; only the full list and the newcomers
    // still hold them. A few are taken out where they sort; many at once in one sweep.
    doomedComponents_.clear();
    for (SceneObject* o : destroyed_)
        for (const auto& c : o->components_) doomedComponents_.push_back(c.get());
    constexpr size_t kSweepAbove = 16;
    if (doomedComponents_.size() > kSweepAbove) {
        std::erase_if(components_, [](const Component* c) { return c->IsDestroyed(); });
    } else {
        for (const Component* c : doomedComponents_) {
            const auto at = std::lower_bound(components_.begin(), components_.end(), c, RunsBefore);
            if (at != components_.end() && *at == c) components_.erase(at);
        }
    }
    std::erase_if(pending_, [](const Component* c) { return c->IsDestroyed(); });
    for ([[maybe_unused]] const Component* c : doomedComponents_)
        assert(!c->inEveryFrame_ && !c->inAfterFrame_ && !c->inReadyToStart_);
    doomedComponents_.clear();
}

void Scene::UnlinkAndFreeDestroyed() {
    for (SceneObject* o : destroyed_) {
        SceneObject* parent = o->parent_;
        if (!parent)
            std::erase(roots_, o);
        else if (!parent->IsDestroyed()) {
            std::erase(parent->children_, o);
            parent->MarkShapeChanged();
        }
    }
    // Freed in creation order; the last owned object takes the freed one's place.
    for (SceneObject* o : destroyed_) {
        const size_t at = o->index_;
        std::unique_ptr<SceneObject> freed = std::move(objects_[at]);
        if (at + 1 != objects_.size()) {
            objects_[at] = std::move(objects_.back());
            objects_[at]->index_ = at;
        }
        objects_.pop_back();
    }
    destroyed_.clear();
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
