#pragma once
// A component is one behaviour on one scene object. The scene calls its moments: created (the first
// time its object is active), enabled / disabled, before its first frame, every frame, after the
// frame, destroyed, paused, quitting, and trigger entered / stayed / left. Within each moment
// components run by execution order (lower first; equal orders in creation order).
//
// The every-frame and after-frame moments of the base class do nothing, and say so: a component
// that does not override one leaves that moment's list at its first call, so the many
// components with no per-frame work cost the frame nothing. An override must not call the base
// version of these two: that would take it out of the list.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/slab.h"

namespace mf {

class Collider;
class DebugLog;
class FrameTime;
class Random;
struct RunningLane;
class Scene;
class SceneObject;
class UiGraphic;
class UiMask;
class UiRect;

// One per component class, told apart by address alone: an inline variable has a single address in
// the whole program, so comparing two tags is comparing two classes.
template <class T>
inline constexpr char kComponentTypeTag = 0;

// The scene's running lists a component can be in: every frame, after the frame, ready to start.
inline constexpr int kRunningListCount = 3;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // Made one after another in the slab, beside the objects and tokens made with them, so a
    // frame's visit finds them together (platform/slab.h).
    static void* operator new(std::size_t size) { return TakeSlot(size); }
    static void operator delete(void* p, std::size_t size) noexcept { GiveSlot(p, size); }

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const { return *scene_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed. Asked of every
    // collider by each ray and overlap: the scene keeps the answer current on every change of its
    // inputs, so this reads one flag.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    bool IsDestroyed() const { return !life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // Read once, when the component joins the scene.
    virtual int ExecutionOrder() const { return 0; }
    // What a finger's HUD test asks of every element every frame a finger is down; a virtual call
    // answers for a fraction of a dynamic_cast's price.
    virtual UiRect* AsUiRect() { return nullptr; }
    virtual UiGraphic* AsUiGraphic() { return nullptr; }
    virtual UiMask* AsUiMask() { return nullptr; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    RoutineScheduler& Routines() const;

    // Shortcuts to the scene's services that almost every behaviour uses.
    // Read by nearly every step of every frame, so kept at hand rather than asked of the scene.
    const FrameTime& Time() const { return *clock_; }
    Random& Rng() const;
    DebugLog& Log() const;

    template <class T>
    T* GetComponent() const;

    // Whether this component was made as exactly a T (not a class derived from it): one pointer
    // comparison, where asking the type information compares the classes' names whenever they differ.
    template <class T>
    bool IsExactly() const {
        return typeTag_ == &kComponentTypeTag<std::remove_cv_t<T>>;
    }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    // The base ones take the component out of their moment's list for good.
    virtual void OnEveryFrame();
    virtual void OnAfterFrame();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnPaused(bool /*paused*/) {}
    virtual void OnQuitting() {}

    // For a component whose every-frame step has nothing to do until a call of its own gives it
    // work again (a stopped effect with nothing alive): while idle it is left out of the
    // every-frame list, where it would only be visited to return. Whatever gives it work wakes it
    // (SetEveryFrameIdle(false)) before the step is next due; it rejoins in its running order.
    void SetEveryFrameIdle(bool idle) {
        if (idle != everyFrameIdle_) ChangeEveryFrameIdle(idle);
    }
    // The same for the after-frame step, for one with nothing to bring up to date until it is told.
    void SetAfterFrameIdle(bool idle) {
        if (idle != afterFrameIdle_) ChangeAfterFrameIdle(idle);
    }

public:
    // Brings an after-frame step left idle back (see SetAfterFrameIdle), for whatever changed what it
    // looks after. Asking when nothing changed costs that step one visit, after which it leaves again.
    void WakeAfterFrame() { SetAfterFrameIdle(false); }

    // Trigger moments are raised by the physics step on the component's own object.
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerStayed(Collider& /*other*/) {}
    virtual void OnTriggerLeft(Collider& /*other*/) {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class RunningLanes;
    friend struct RunningLane;

    // IsActiveAndEnabled() worked out from its inputs, for the scene to keep the flag current.
    bool WorksOutActiveAndEnabled() const;
    void ChangeEveryFrameIdle(bool idle);
    void ChangeAfterFrameIdle(bool idle);

    // Which of the scene's running lists hold it (started, active and enabled with work in that
    // moment; or active and enabled but not started yet) and the next member of each, read by every
    // step of a walk; its place in the running order: the lane of its execution order, its slot there.
    Component* nextInList_[kRunningListCount] = {};
    bool inList_[kRunningListCount] = {};
    uint32_t slot_ = 0;
    RunningLane* lane_ = nullptr;
    SceneObject* object_ = nullptr;
    // The exact class's tag, set by the object that made it (AddComponent knows the class it makes).
    const char* typeTag_ = nullptr;
    // The object's scene, which never changes: kept here so the many per-frame reads of the clock
    // do not go through the object.
    Scene* scene_ = nullptr;
    const FrameTime* clock_ = nullptr;  // the scene's, likewise
    std::shared_ptr<LifeToken> life_ = MakeLifeToken();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledMomentSent_ = false;  // OnEnabled was raised and OnDisabled not yet
    // IsActiveAndEnabled(), set by the scene whenever one of its inputs changes (before any moment
    // runs that could ask), so it never disagrees with them.
    bool activeAndEnabled_ = false;
    bool noEveryFrameWork_ = false;  // set by the base moments above
    bool noAfterFrameWork_ = false;
    bool everyFrameIdle_ = false;  // asked to stay out of the every-frame list for now
    bool afterFrameIdle_ = false;  // and out of the after-frame one
    // The first-frame pass during which it joined the scene, or -1: a component that joins during
    // a pass starts in the next one.
    long joinedInPass_ = -1;
    // The first of the routines it owns that have not finished, chained in slot order (routine.h).
    RoutineEntry* routines_ = nullptr;
};

}  // namespace mf
