#pragma once
// The managers' single live instance. Each manager keeps a static weak handle `Active`; the first
// instance to register wins and a later one leaves it alone. The handle is never cleared: it
// reads empty by itself once its instance is destroyed, so it never points at freed memory, and
// the next instance to register (in a later scene, a new test) takes the place.
//
//     static Handle<MergeManager> Active;
//     void OnCreated() override { RegisterActive(Active, this); }
//
// `FindActive<T>(scene)` is the other kind of access: it searches the scene for the first live
// instance on first use and keeps it until that instance is gone.
#include "platform/handle.h"
#include "platform/scene.h"

namespace mf {

// True when `self` became the active instance; false when a live one was there first.
template <class T>
bool RegisterActive(Handle<T>& slot, T* self) {
    if (slot || !self) return false;
    slot = Handle<T>(self);
    return true;
}

// The scene's instance of T on an active object, searched for when none is kept yet (or the kept
// one is gone, or belongs to another scene); nullptr when the scene has none.
template <class T>
T* FindActive(const Scene& scene) {
    static Handle<T> kept;
    if (T* known = kept.Get(); known && &known->GetScene() == &scene) return known;
    T* found = scene.template FindFirst<T>();
    kept = found ? Handle<T>(found) : Handle<T>();
    return found;
}

}  // namespace mf
