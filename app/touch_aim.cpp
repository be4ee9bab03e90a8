#include "app/touch_aim.h"

#include "platform/collider.h"
#include "platform/loose_bounds.h"
#include "platform/scene_object.h"

namespace mf::app {

bool AimScreen::Touchable(const Collider* collider) const {
    return collider && collider->World() == physics_ && collider->IsLive() && mask_.Contains(collider->Layer());
}

void AimScreen::Take(const SceneObject& target, const PhysicsWorld& physics, LayerMask mask) {
    target_ = &target;
    physics_ = &physics;
    mask_ = mask;
    aimed_.clear();
    for (const Collider* c : CollidersInTree(target))
        if (Touchable(c)) aimed_.push_back(c);
}

const std::vector<Collider*>& AimScreen::CollidersInTree(const SceneObject& target) {
    KeptTree& tree = trees_[KeptTreeSlot(target)];
    // The same object with the same stamp holds the same components: they go only with their object,
    // and a new object never takes an old stamp, not even one built where a freed one stood.
    if (tree.target != &target || tree.shape != target.SubtreeShapeStamp()) {
        tree.colliders.clear();
        target.GetComponentsInChildren(tree.colliders, true);
        tree.target = &target;
        tree.shape = target.SubtreeShapeStamp();
    }
    return tree.colliders;
}

size_t AimScreen::KeptTreeSlot(const SceneObject& target) {
    if (lastTree_ < trees_.size() && trees_[lastTree_].target == &target) return lastTree_;
    for (size_t i = 0; i < trees_.size(); ++i)
        if (trees_[i].target == &target) return lastTree_ = i;
    if (trees_.size() < kTreesKept) {
        trees_.emplace_back();
        return lastTree_ = trees_.size() - 1;
    }
    lastTree_ = nextToReplace_;
    nextToReplace_ = (nextToReplace_ + 1) % kTreesKept;
    return lastTree_;
}

bool AimScreen::SurelyMisses(const RaySlabs& ray, float reach, const Collider* blocker) const {
    // The nearest of the target's hits within reach, as a ray cast ranks them.
    float nearest = reach;
    bool hit = false;
    for (const Collider* c : aimed_) {
        float distance = 0;
        Vector3 normal;
        if (c->RaycastWithin(ray, nearest, distance, normal) && distance <= nearest) nearest = distance, hit = true;
    }
    if (!hit) return true;
    if (!Touchable(blocker) || &blocker->Object() == target_ || blocker->Object().IsChildOf(target_)) return false;
    float distance = 0;
    Vector3 normal;
    return blocker->RaycastWithin(ray, nearest, distance, normal) && distance < nearest;
}

}  // namespace mf::app
