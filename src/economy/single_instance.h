#pragma once
// A base for scene components of which at most one is expected. Active() caches the instance it
// finds; once that instance is destroyed the next read searches again. The search goes over every
// instance that has been created in any live scene and skips those on inactive objects, so a
// stale or hidden instance is never handed out.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace mf {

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

}  // namespace mf
