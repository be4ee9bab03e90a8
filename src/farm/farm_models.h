#pragma once
// The farm's props, blocky and built in code: land tiles with grass over dirt, the wild ground of
// land not bought yet and the blocks a piece is built from, the animal box, the pipe, trees, the
// merge candidate's ring and the water around the island. Sizes are in world units unless a
// function says otherwise; every ground model has its top face at y = 0.
#include <memory>

#include "land/tile_type.h"
#include "platform/mesh.h"
#include "platform/voxel_mesh.h"

namespace mf::farm_models {

// Land tiles are squares of this size, laid edge to edge.
inline constexpr float kTileSize = 2.0f;
// How deep the island's dirt reaches below the grass.
inline constexpr float kGroundDepth = 0.66f;
// Wild ground sits this much lower than a farm tile, so bought land stands out.
inline constexpr float kWildGroundDrop = 0.12f;

// A farm tile. `variant` shifts the grass a shade so neighbouring tiles read as separate squares.
std::shared_ptr<Mesh> TileMesh(TileType type, int variant);
// The decoration of a piece not bought yet: lower, darker, tufty grass.
std::shared_ptr<Mesh> WildGroundMesh(int variant);
// One block of a piece being built, in mesh units: at its resting scale of 0.1 it is a
// (kTileSize / blocksPerSide)-wide slab of grass over dirt, centred on its origin.
std::shared_ptr<Mesh> BuildBlockMesh(int blocksPerSide);

// The animal box: a bright crate with a ribbon, its floor `restHeight` below its origin.
VoxelMeshBuilder AnimalBoxVoxels(float edge, float restHeight);
std::shared_ptr<Mesh> AnimalBoxMesh(float edge, float restHeight);

// The pipe's parts, in the pipe's own frame (its spout points along +z). The tube stands on the
// elbow and is the part that swells.
std::shared_ptr<Mesh> PipeTubeMesh(float height);
std::shared_ptr<Mesh> PipeElbowMesh();
// The stone pad the pipe stands on: one tile-sized square, like a tile of the island.
std::shared_ptr<Mesh> PipePadMesh();
inline constexpr float kPipeCentreHeight = 0.3f;  // the spout's axis above the ground
inline constexpr float kPipeTubeBottom = 0.55f;
inline constexpr float kPipeSpoutLength = 0.88f;  // from the elbow's axis to the mouth

// A tree for the tree tiles: a trunk and a blocky crown. Variants differ in height and green.
std::shared_ptr<Mesh> TreeMesh(int variant);
VoxelMeshBuilder TreeVoxels(int variant);
// A small log, the chunk that flies from the shredder to the wood counter; 0.16 long.
std::shared_ptr<Mesh> WoodChunkMesh();
// The shredder, in its own frame: its mouth's rim at y = 0, the front (towards the player) at -z.
std::shared_ptr<Mesh> ShredderBodyMesh();
// Blades turning about their up axis.
std::shared_ptr<Mesh> PropellerMesh();
// A low bush with flowers, for the corners of tree tiles.
std::shared_ptr<Mesh> EdgeBushMesh();

// The marker under a merge candidate: a flat square ring of unit half-width, fitted to each
// animal by its own component.
std::shared_ptr<Mesh> CandidateRingMesh();
// The turntable of the new-animal showcase.
std::shared_ptr<Mesh> ShowcasePlateMesh();

// The sea around the island.
std::shared_ptr<Mesh> WaterMesh(float size);

}  // namespace mf::farm_models
