#pragma once
// Where everything of the default farm stands: the island of land tiles (the starting tiles and
// the land pieces in the order they are offered), the pipe boxes arrive through, the camera rig
// with the shredder's mount and the new-animal turntable, the invisible planes held things follow,
// and the sea. Names and numbers that a designer tunes live in farm_tuning.h.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "land/tile_type.h"
#include "platform/quaternion.h"
#include "platform/vector.h"

namespace mf {

class BulgeModifier;
class Camera;
class Mesh;
class PipeAnim;
class Scene;
class SceneObject;
class SpriteAtlas;
class Tile;
class UnlockableTile;

namespace farm_trees {
struct TreeKit;
}

namespace farm_layout {

// One square of the island. Columns run along x, rows along z, away from the camera.
struct LandPlot {
    int column, row;
    TileType type;
    bool starting;          // part of the farm from the first start
    std::string_view guid;  // the piece's saved state lives under it: never change one
};

// The tile list in the order the pieces are offered; the starting tiles stand first.
inline constexpr std::array<LandPlot, 14> kLandPlan{{
    {0, 0, TileType::Animal, true, "e7cc30a7-8231-4dc5-8828-c8ce8d36c4be"},
    {0, 1, TileType::Tree, true, "2fe655f4-e43d-487f-8943-b267f583bd42"},
    {1, 0, TileType::Animal, false, "9c66d63e-1e7b-47ef-9026-8b2ad444eddf"},
    {-1, 0, TileType::Animal, false, "93b8bcec-bec2-4739-abaa-b3df237db7c3"},
    {-1, 1, TileType::Tree, false, "6c75a8a1-6cb1-44a1-a907-be457c3ccdfd"},
    {0, 2, TileType::Animal, false, "efd5dbc1-6cc2-4063-992a-5e81592982d1"},
    {1, 2, TileType::Building, false, "c37a8fb3-28f8-4a5e-9d42-d031b036ce23"},
    {-1, 2, TileType::Tree, false, "c2d0943e-b493-45cc-82e1-49007561a261"},
    {0, -1, TileType::Animal, false, "4c7cf912-921a-4db6-bdfd-54c0d2e75584"},
    {1, -1, TileType::Animal, false, "eb8c73ed-40a7-4b4a-9d53-64510ad2d8a7"},
    {-1, -1, TileType::Tree, false, "5e578683-369e-40ca-b3e9-3e6a19bf40d8"},
    {0, 3, TileType::Animal, false, "399821ed-2901-4d08-bf1a-f9b7faa75028"},
    {1, 3, TileType::Tree, false, "922de281-58ce-4b0e-ae86-b6c1de2a112f"},
    {-1, 3, TileType::Building, false, "05799278-aa58-47aa-8b4a-b8335b7a4307"},
}};
// The square the pipe stands on; no land piece is ever offered there.
inline constexpr int kPipeColumn = 1, kPipeRow = 1;

Vector3 PlotCentre(int column, int row);

struct FarmLand {
    std::vector<Tile*> tiles;  // in the order of kLandPlan
    std::vector<UnlockableTile*> pieces;
};
// `woodSet` draws the log of the price texts, `coinSet` the price square.
FarmLand BuildLand(Scene& scene, std::shared_ptr<SpriteAtlas> coinSet, std::shared_ptr<SpriteAtlas> woodSet,
                   Quaternion textFacing, const farm_trees::TreeKit& trees);

struct FarmPipe {
    PipeAnim* pipe = nullptr;  // on the mouth, where boxes appear
    BulgeModifier* bulge = nullptr;
};
FarmPipe BuildPipe(Scene& scene);

struct FarmCameraRig {
    SceneObject* rig = nullptr;  // what a pan moves
    Camera* camera = nullptr;
    SceneObject* shredderGroup = nullptr;
    SceneObject* shredderModel = nullptr;
    // Where the rig starts: the centre of the area the camera may roam.
    Vector3 start;
};
FarmCameraRig BuildCameraRig(Scene& scene);
// The way the camera looks; world texts face it.
Quaternion CameraFacing();

// The new-animal turntable, hung in front of the camera: its first child is the turntable, holding
// one model per level in level order, all hidden until the showcase shows one; its second child is
// the bright card behind the turntable, hidden with it.
struct FarmShowcase {
    SceneObject* root = nullptr;
    SceneObject* backdrop = nullptr;
};
FarmShowcase BuildShowcase(Scene& scene, SceneObject& rig, const std::vector<std::shared_ptr<Mesh>>& animalMeshes,
                           std::shared_ptr<SpriteAtlas> cardSet);

void BuildDragPlanes(Scene& scene);
void BuildSea(Scene& scene);

}  // namespace farm_layout
}  // namespace mf
