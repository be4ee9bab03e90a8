/*
 * Registers the farm's layer names once and joins four of the layers into a touch mask.
 */
#include "farm/farm_layers.h"

namespace mf {

const FarmLayers& FarmLayers::Get() {
    // The values fill the ints by position, so this order must match their declaration.
    static const FarmLayers layers{
        Layers::Register(kGround),    Layers::Register(kLandPiece), Layers::Register(kAnimal),
        Layers::Register(kBox),       Layers::Register(kTree),      Layers::Register(kAnimalPlane),
        Layers::Register(kTreePlane), Layers::Register(kShredder),  Layers::Register(kTreeVoxel)};
    return layers;
}

LayerMask FarmLayers::Interactable() const {
    return LayerMask::Of(animal) | LayerMask::Of(box) | LayerMask::Of(tree) | LayerMask::Of(landPiece);
}

}  // namespace mf
