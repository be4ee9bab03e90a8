/*
 * Ties a component's own flags to the scene that acts on them. A change of enabling or idling is
 * stored first and the scene told afterwards, so it works from the new value. Routine calls go to
 * the scene's scheduler, with this component as the owner.
 */
#include "platform/component.h"

#include "platform/scene.h"

namespace mf {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GetScene().RefreshEnabledMoment(this);
}

bool Component::WorksOutActiveAndEnabled() const { return enabled_ && !IsDestroyed() && object_->ActiveInHierarchy(); }

void Component::ChangeEveryFrameIdle(bool idle) {
    everyFrameIdle_ = idle;
    // Before the component has a scene the wish is only stored.
    if (scene_) scene_->SyncRunningLists(this);
}

void Component::ChangeAfterFrameIdle(bool idle) {
    afterFrameIdle_ = idle;
    if (scene_) scene_->SyncRunningLists(this);
}

void Component::OnEveryFrame() {
    noEveryFrameWork_ = true;
    scene_->SyncRunningLists(this);
}

void Component::OnAfterFrame() {
    noAfterFrameWork_ = true;
    scene_->SyncRunningLists(this);
}

RoutineScheduler& Component::Routines() const { return GetScene().routines_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine cannot run on an inactive or destroyed object; the start is refused.
    if (IsDestroyed() || !object_->ActiveInHierarchy()) return {};
    return Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Routines().Stop(handle);
    // Empties the caller's handle as well, so it no longer refers to the stopped routine.
    handle = {};
}

void Component::StopAllRoutines() { Routines().StopAllOf(this); }

Random& Component::Rng() const { return GetScene().Rng(); }
DebugLog& Component::Log() const { return GetScene().Log(); }

}  // namespace mf
