#pragma once
// A component is one behaviour on one scene object. The scene calls its moments: created (the first
// time its object is active), enabled / disabled, before its first frame, every frame, after the
// frame, destroyed, paused, quitting, and trigger entered / stayed / left. Within each moment
// components run by execution order (lower first; equal orders in creation order).
#include <memory>

#include "platform/handle.h"
#include "platform/routine.h"

namespace mf {

class Collider;
class DebugLog;
class FrameTime;
class Random;
class Scene;
class SceneObject;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return !life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // Read once, when the component joins the scene.
    virtual int ExecutionOrder() const { return 0; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    RoutineScheduler& Routines() const;

    // Shortcuts to the scene's services that almost every behaviour uses.
    const FrameTime& Time() const;
    Random& Rng() const;
    DebugLog& Log() const;

    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnEveryFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnPaused(bool /*paused*/) {}
    virtual void OnQuitting() {}

public:
    // Trigger moments are raised by the physics step on the component's own object.
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerStayed(Collider& /*other*/) {}
    virtual void OnTriggerLeft(Collider& /*other*/) {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    long sequence_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledMomentSent_ = false;  // OnEnabled was raised and OnDisabled not yet
};

}  // namespace mf
