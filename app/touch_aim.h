#pragma once
// A quick word on the autoplayer's aims at a thing on the farm. Most aims miss their target or are
// blocked by what blocked the last one; both are told from the target's own few colliders, a box
// test or two instead of the physics world's pass over every collider of the farm. Every other aim
// is left to the world's own test.
#include <cstdint>
#include <vector>

#include "platform/layers.h"

namespace mf {
class Collider;
class PhysicsWorld;
class SceneObject;
struct RaySlabs;
}  // namespace mf

namespace mf::app {

class AimScreen {
public:
    // Takes the colliders on `target` and below it that a touch of `mask` can land on now, for the
    // aims that follow while nothing else in the scene runs.
    void Take(const SceneObject& target, const PhysicsWorld& physics, LayerMask mask);
    // Whether the nearest hit a ray cast of the taken mask within `reach` would report is surely not
    // on the target: the ray meets none of its colliders, or `blocker` is hit nearer than all of them.
    bool SurelyMisses(const RaySlabs& ray, float reach, const Collider* blocker) const;

private:
    bool Touchable(const Collider* collider) const;

    const SceneObject* target_ = nullptr;
    const PhysicsWorld* physics_ = nullptr;
    LayerMask mask_;
    // Every collider in the target's tree, live or not, kept while the tree keeps its shape: a drag
    // asks about its partner every frame.
    std::vector<Collider*> inTree_;
    uint64_t treeShape_ = 0;
    std::vector<const Collider*> aimed_;
};

}  // namespace mf::app
