#include "platform/scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace mf {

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
    lanes_.Add(c, c->ExecutionOrder());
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

void Scene::SyncRunningLists(Component* c) {
    const bool running = c->started_ && c->activeAndEnabled_;
    lanes_.Place(RunningList::kEveryFrame, c, running && !c->noEveryFrameWork_ && !c->everyFrameIdle_);
    lanes_.Place(RunningList::kAfterFrame, c, running && !c->noAfterFrameWork_ && !c->afterFrameIdle_);
    const bool joinedThisPass = inFirstFramePass_ && c->joinedInPass_ == firstFramePass_;
    lanes_.Place(RunningList::kReadyToStart, c, !c->started_ && c->activeAndEnabled_ && !joinedThisPass);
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

void Scene::RunFirstFrameSteps() {
    // Components created by another's first-frame step get theirs in the same frame, in a later
    // pass; a component made ready by an earlier one's step starts in the same pass when it runs
    // later in order, else in the next pass.
    for (int pass = 0; pass < 16 && !lanes_.Empty(RunningList::kReadyToStart); ++pass) RunFirstFramePass();
}

void Scene::RunFirstFramePass() {
    ++firstFramePass_;
    inFirstFramePass_ = true;
    lanes_.Walk(RunningList::kReadyToStart, [this](Component* c) {
        assert(c->WorksOutActiveAndEnabled() && !c->started_);
        c->started_ = true;
        SyncRunningLists(c);  // leaves the ready list for the every-frame and after-frame ones
        c->OnFirstFrame();
    });
    inFirstFramePass_ = false;
    for (Component* c : joinedThisPass_) SyncRunningLists(c);
    joinedThisPass_.clear();
}

void Scene::Frame(float dt) {
    time_.Advance(dt);
    routines_.SetClock(time_.Time(), time_.FrameCount(), time_.SmoothedDeltaTime());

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

    RunFirstFrameSteps();

    // Components that join during these steps wait for the next frame's first-frame pass.
    RunEveryFrameSteps();
    routines_.ResumeDue();
    RunAfterFrameSteps();

    DestroyDue();
    FreeDestroyed();
    keyboard_.EndFrame();
    for (FrameSystem* s : systems_) s->FrameEnded(time_.Time());
}

// A step may enable, disable, start or end others: the walk goes on after this component's place,
// so later ones run as they stand now and earlier ones wait for the next frame.
template <void (Component::*Step)()>
void Scene::RunRunningList(RunningList list) {
    lanes_.Walk(list, [](Component* c) {
        assert(c->started_ && c->WorksOutActiveAndEnabled());
        (c->*Step)();  // one with no work in this moment takes itself out of the list here
    });
}

void Scene::RunEveryFrameSteps() { RunRunningList<&Component::OnEveryFrame>(RunningList::kEveryFrame); }

void Scene::RunAfterFrameSteps() { RunRunningList<&Component::OnAfterFrame>(RunningList::kAfterFrame); }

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
    lanes_.CloseUpSparseLanes();  // no walk is under way at the end of a frame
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
    // The running lists lost them when they were marked; only their places are left.
    for (SceneObject* o : destroyed_)
        for (const auto& c : o->components_) {
            lanes_.Remove(c.get());
        }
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
    std::vector<Component*> everyOne;  // as they stand now: moments may add or destroy others
    lanes_.CopyAll(everyOne);
    for (Component* c : everyOne)
        if (!c->IsDestroyed() && c->created_) c->OnPaused(paused);
    for (FrameSystem* s : systems_) s->ScenePaused(paused);
}

void Scene::Quit() {
    std::vector<Component*> everyOne;  // as they stand now: moments may add or destroy others
    lanes_.CopyAll(everyOne);
    for (Component* c : everyOne)
        if (!c->IsDestroyed() && c->created_) c->OnQuitting();
    for (FrameSystem* s : systems_) s->SceneQuitting();
}

void Scene::RemoveFrameSystem(FrameSystem* system) { std::erase(systems_, system); }

}  // namespace mf
