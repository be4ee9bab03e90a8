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
    // Every collider in a target's tree, live or not, kept while the tree keeps its shape: a drag
    // asks about its partner every frame, and each merge search about every animal of the roster.
    struct KeptTree {
        const SceneObject* target = nullptr;
        uint64_t shape = 0;
        std::vector<Collider*> colliders;
    };
    // More than a full farm's animals, boxes and trees; past that the oldest make room.
    static constexpr size_t kTreesKept = 96;

    bool Touchable(const Collider* collider) const;
    const std::vector<Collider*>& CollidersInTree(const SceneObject& target);
    size_t KeptTreeSlot(const SceneObject& target);

    const SceneObject* target_ = nullptr;
    const PhysicsWorld* physics_ = nullptr;
    LayerMask mask_;
    std::vector<KeptTree> trees_;
    size_t lastTree_ = 0, nextToReplace_ = 0;
    std::vector<const Collider*> aimed_;
};

}  // namespace mf::app
