#pragma once
// The default farm's trees and shredder: pullable trees laid out as their tiles expect, the voxel
// copy each tree leaves for the shredder, the wood chunk that flies to the counter, and the
// shredder itself on the camera's shredder mount.
#include <memory>
#include <vector>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/template.h"

namespace mf {

class Scene;
class SceneObject;
class ShrederManager;
class TreeStretch;

namespace farm_trees {

// What every tree and the shredder point at; the farm keeps it for as long as its scene.
struct TreeKit {
    std::vector<std::shared_ptr<Mesh>> meshes;  // per variant, in the tree's own lattice units
    std::vector<Vector3> latticeScales;         // per variant: from the world-sized model to lattice units
    std::vector<Template> copies;               // per variant: the voxel copy fed to the shredder
    Template woodChunk;
    const Template* puff = nullptr;
    std::vector<MaterialRef> normalLook;
    std::vector<MaterialRef> outlinedLook;

    explicit TreeKit(const Template& puffTemplate);
    TreeKit(const TreeKit&) = delete;
    TreeKit& operator=(const TreeKit&) = delete;
};

// A pullable tree under `holder`, standing on the holder's origin.
TreeStretch& BuildTree(Scene& scene, SceneObject& holder, int variant, int layer, const TreeKit& kit);

// The shredder under the camera's shredder model, its mouth in the mount's frame.
ShrederManager& BuildShredder(Scene& scene, SceneObject& shredderGroup, SceneObject& shredderModel, const TreeKit& kit);

}  // namespace farm_trees
}  // namespace mf
