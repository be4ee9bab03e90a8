#include "app/touch_aim.h"

#include "platform/collider.h"
#include "platform/loose_bounds.h"
#include "platform/scene_object.h"

namespace mf::app {

bool AimScreen::Touchable(const Collider* collider) const {
    return collider && collider->World() == physics_ && collider->IsLive() && mask_.Contains(collider->Layer());
}

void AimScreen::Take(const SceneObject& target, const PhysicsWorld& physics, LayerMask mask) {
    // The same object with the same stamp holds the same components: they go only with their object,
    // and a new object never takes an old stamp.
    if (target_ != &target || treeShape_ != target.SubtreeShapeStamp()) {
        inTree_.clear();
        target.GetComponentsInChildren(inTree_, true);
        target_ = &target;
        treeShape_ = target.SubtreeShapeStamp();
    }
    physics_ = &physics;
    mask_ = mask;
    aimed_.clear();
    for (const Collider* c : inTree_)
        if (Touchable(c)) aimed_.push_back(c);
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
