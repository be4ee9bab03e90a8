#pragma once
// The animals of the default farm, one per merge level: a name and a blocky model built in code.
// Every model stands on y = 0, faces +z (its spawn turn shows its face to the camera) and is about
// one unit long; the farm scales it up with its level (farm_tuning.h). Each level has its own
// colours and silhouette, so two levels are never mistaken for one another.
#include <memory>
#include <string_view>

#include "platform/mesh.h"
#include "platform/voxel_mesh.h"

namespace mf::farm_models {

// How many levels the farm's catalogue holds.
int AnimalLevelCount();
// "Chick", "Rabbit", …; empty for a level outside the catalogue.
std::string_view AnimalName(int level);
// The model's blocks (the icon painter reads them too); empty for a level outside the catalogue.
VoxelMeshBuilder AnimalVoxels(int level);
std::shared_ptr<Mesh> AnimalMesh(int level);

}  // namespace mf::farm_models
