#pragma once
// The single live instance of a kind of component, reached in one of three ways:
//
// - The managers keep a static weak handle `Active`; the first instance to register wins and a
//   later one leaves it alone. The handle is never cleared: it reads empty by itself once its
//   instance is destroyed, so it never points at freed memory, and the next instance to register
//   (in a later scene, a new test) takes the place.
//
//       static Handle<MergeManager> Active;
//       void OnCreated() override { RegisterActive(Active, this); }
//
// - `SingleInstance<T>` is a base whose `T::Active()` searches on first use, for callers that have
//   no scene at hand (the progression formulas): see below.
//
// - `FindActive<T>(scene)` searches the given scene on first use and keeps what it found until
//   that instance is gone.
#include <vector>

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

// Active() caches the instance it finds; once that instance is destroyed the next read searches
// again. The search goes over every instance that has been created in any live scene and skips
// those on inactive objects, so a stale or hidden instance is never handed out.
template <class T>
class SingleInstance : public Component {
public:
    // The instance, or nullptr when no live, active one exists.
    static T* Active() {
        if (T* cached = Cached().Get()) return cached;
        Cached() = Search();
        return Cached().Get();
    }

protected:
    // Final so that joining the search list cannot be skipped by an override; derived types have
    // the enabled and first-frame moments for their own set-up.
    void OnCreated() final { Created().push_back(Handle<T>(static_cast<T*>(this))); }

private:
    static Handle<T>& Cached() {
        static Handle<T> cached;
        return cached;
    }
    static std::vector<Handle<T>>& Created() {
        static std::vector<Handle<T>> created;
        return created;
    }
    static Handle<T> Search() {
        std::erase_if(Created(), [](const Handle<T>& h) { return !h; });
        for (const Handle<T>& candidate : Created()) {
            if (candidate->Object().ActiveInHierarchy()) return candidate;
        }
        return {};
    }
};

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
