#pragma once
// A search of the whole scene for the components of one class, asked again and again (a player
// looks the farm over for boxes and trees at every pause between gestures). Most of the scene's
// trees keep their shape from one search to the next, so what each root's tree held is kept with
// the root's shape stamp and only the trees that changed are walked again. Whether an object is
// active changes without its shape, so that is asked afresh of every component kept.
#include <cstdint>
#include <vector>

#include "platform/scene.h"

namespace mf {

template <class T>
class KeptSceneSearch {
public:
    // What `scene.FindAll(out)` would list now: the live components of T on active objects, in the
    // order of the scene's trees. The list is the search's own and holds until its next call.
    const std::vector<T*>& Find(const Scene& scene) {
        TakeRoots(scene);
        active_.clear();
        // An object is active in the hierarchy only if its parents are, and only while it lives; its
        // components die with it.
        for (T* found : kept_)
            if (found->Object().ActiveInHierarchy()) active_.push_back(found);
        return active_;
    }

private:
    // One root's share of kept_, as its tree stood when it was last walked.
    struct RootShare {
        const SceneObject* root;
        uint64_t shape;
        size_t begin, end;
    };

    void TakeRoots(const Scene& scene) {
        nextKept_.clear();
        nextShares_.clear();
        size_t cursor = 0;  // roots keep their order: a root's last share is at or after the cursor
        for (const SceneObject* root : scene.Roots()) {
            const size_t begin = nextKept_.size();
            const RootShare* last = FindShare(root, cursor);
            // A new object never takes an old stamp, so a root built where a freed one was is walked.
            if (last && last->shape == root->SubtreeShapeStamp())
                nextKept_.insert(nextKept_.end(), kept_.begin() + static_cast<std::ptrdiff_t>(last->begin),
                                 kept_.begin() + static_cast<std::ptrdiff_t>(last->end));
            else
                root->GetComponentsInChildren(nextKept_, true);
            nextShares_.push_back({root, root->SubtreeShapeStamp(), begin, nextKept_.size()});
        }
        kept_.swap(nextKept_);
        shares_.swap(nextShares_);
    }

    const RootShare* FindShare(const SceneObject* root, size_t& cursor) const {
        for (size_t i = cursor; i < shares_.size(); ++i)
            if (shares_[i].root == root) {
                cursor = i + 1;
                return &shares_[i];
            }
        return nullptr;
    }

    std::vector<RootShare> shares_, nextShares_;
    std::vector<T*> kept_, nextKept_;  // active or not, as the walks found them
    std::vector<T*> active_;
};

}  // namespace mf
