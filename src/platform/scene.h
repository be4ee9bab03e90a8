#pragma once
// The scene owns every object and runs the frame:
// fixed physics steps → touch events → first-frame steps → every-frame steps (by execution order)
// → routines → after-frame steps → destroyed objects freed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/frame_time.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/running_lanes.h"
#include "platform/scene_object.h"
#include "platform/template.h"

namespace mf {

// An engine service that takes part in the frame (physics, touch, the save store...).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep(float /*step*/) {}
    virtual void DispatchInput() {}
    virtual void FrameEnded(double /*now*/) {}
    virtual void ScenePaused(bool /*paused*/) {}
    virtual void SceneQuitting() {}
};

struct ScreenInfo {
    float width = 540, height = 960;
    float dpi = 160;
    // Whether the system's own pointer is drawn over the game where there is one (a mouse).
    bool showsPointer = true;
};

class Scene {
public:
    explicit Scene(uint64_t seed = 1);
    Scene(const Scene&) = delete;
    ~Scene();

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    // Marks the object (and its children) gone at once; frees it at the end of the frame, or
    // after `delaySeconds` of game time.
    void Destroy(SceneObject* object, float delaySeconds = 0);

    void Frame(float dt);
    void Pause(bool paused);
    void Quit();

    const FrameTime& Time() const { return time_; }
    Random& Rng() { return random_; }
    DebugLog& Log() { return log_; }
    Keyboard& Keys() { return keyboard_; }
    ScreenInfo& Screen() { return screen_; }
    RoutineScheduler& Routines() { return routines_; }
    // Whether anything draws this scene. A run without a window clears it, so that work serving only
    // the picture (laying out text, moving particles) is skipped while the game plays exactly as it
    // would on screen.
    bool IsDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    // Engine services, looked up by type. The scene does not own them.
    template <class T>
    void Provide(T* service) {
        ++servicesProvided_;
        for (auto& [key, ptr] : services_)
            if (key == TypeKey<T>()) {
                ptr = service;
                return;
            }
        services_.push_back({TypeKey<T>(), service});
    }
    template <class T>
    T* Service() const {
        for (const auto& [key, ptr] : services_)
            if (key == TypeKey<T>()) return static_cast<T*>(ptr);
        return nullptr;
    }
    // Counts every Provide, so whoever keeps a service it looked up knows when to look again.
    uint64_t ServicesProvided() const { return servicesProvided_; }
    void AddFrameSystem(FrameSystem* system) { systems_.push_back(system); }
    void RemoveFrameSystem(FrameSystem* system);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    // First live component of that type anywhere in the scene, active objects first.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (SceneObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (SceneObject* root : roots_) root->GetComponentsInChildren(out, includeInactive);
    }
    size_t ObjectCount() const { return objects_.size(); }
    // How many objects have been marked destroyed so far. While it reads the same, no handle to
    // an object has turned empty.
    uint64_t DestroyedCount() const { return destroyedCount_; }

private:
    friend class SceneObject;
    friend class Component;
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    void Register(Component* component);
    void RaiseCreated(Component* c);
    // Works the active-and-enabled flag out anew and moves the component into or out of the
    // running lists to match; raises no moment.
    void SyncActiveAndEnabled(Component* c);
    void SyncRunningLists(Component* c);
    void RefreshEnabledMoment(Component* c);
    // The enabled or disabled moment its current flag calls for, if not sent yet.
    void SendEnabledMoment(Component* c);
    void RunFirstFrameSteps();
    void RunFirstFramePass();
    void RunEveryFrameSteps();
    void RunAfterFrameSteps();
    template <void (Component::*Step)()>
    void RunRunningList(RunningList list);
    void DestroyDue();
    void FreeDestroyed();
    void RaiseDestroyedMoments(size_t count);
    void ForgetDestroyedComponents();
    void UnlinkAndFreeDestroyed();

    FrameTime time_;
    Random random_;
    DebugLog log_;
    Keyboard keyboard_;
    ScreenInfo screen_;
    RoutineScheduler routines_;
    std::vector<std::pair<const void*, void*>> services_;
    uint64_t servicesProvided_ = 0;
    std::vector<FrameSystem*> systems_;

    // Owns every object; an object knows its place here, so freeing one does not search.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    // Every component in running order, with the running lists, each holding only the components
    // that have work in that moment now: started, active and enabled, with the moment overridden
    // (one whose moment turns out to be the empty base one leaves for good); or active and enabled
    // but not started yet, for the next first-frame pass to start. A frame visits no component with
    // nothing to do. One that joins during a first-frame pass waits in joinedThisPass_ for the pass
    // to end.
    RunningLanes lanes_;
    std::vector<Component*> joinedThisPass_;
    long firstFramePass_ = 0;
    bool inFirstFramePass_ = false;
    // Marked destroyed and not freed yet; sorted by creation when their moments run.
    std::vector<SceneObject*> destroyed_;
    struct DelayedDestroy {
        Handle<SceneObject> target;
        double when;
    };
    std::vector<DelayedDestroy> delayed_;
    bool anyDestroyed_ = false;
    uint64_t destroyedCount_ = 0;
    uint64_t lastShapeStamp_ = 0;  // the newest SubtreeShapeStamp handed out
    uint64_t lastSiblingRank_ = 0;
    long nextObjectSequence_ = 0;
    float fixedAccumulator_ = 0;
    bool tearingDown_ = false;
    bool drawn_ = true;
};

}  // namespace mf
