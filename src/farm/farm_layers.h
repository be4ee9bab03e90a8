#pragma once
// The physics layers of the farm, named once for the whole program. Every ray cast and overlap of
// the game filters by these: a touch grabs animals, boxes, trees and the land piece on offer; a
// new box looks for a spot clear of trees, animals and boxes; a dragged animal follows its plane.
#include "platform/layers.h"

namespace mf {

struct FarmLayers {
    static constexpr const char* kGround = "Ground";
    static constexpr const char* kLandPiece = "LandPiece";
    static constexpr const char* kAnimal = "Animal";
    static constexpr const char* kBox = "Box";
    static constexpr const char* kTree = "Tree";
    static constexpr const char* kAnimalPlane = "AnimalPlane";
    static constexpr const char* kTreePlane = "TreePlane";
    static constexpr const char* kShredder = "Shredder";
    // The voxel copies of shredded trees, which the shredder's mouth looks for.
    static constexpr const char* kTreeVoxel = "Tree Voxel";

    int ground, landPiece, animal, box, tree, animalPlane, treePlane, shredder, treeVoxel;

    // Registers the names on first use (a name already registered keeps its layer).
    static const FarmLayers& Get();

    LayerMask Interactable() const;
};

}  // namespace mf
