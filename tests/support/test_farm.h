#pragma once
// The one small farm tests build: the managers wired as the default farm wires them (farm_wiring.h),
// with a camera, the animals' drag plane, a few tiles (bare, or inside land pieces as the land is
// bought), and on request the HUD and the pipe. Options pick the managers, masks, tiles and camera;
// the recipes (animals, box, effects) and balances come from the test, which keeps them for as long
// as its scenes live.
//
// Built without the test framework, so the benchmarks build it too.
#include <functional>
#include <string>
#include <vector>

#include "economy/inventory_manager.h"
#include "farm/farm_wiring.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/tile_type.h"
#include "platform/bounds.h"
#include "platform/vector.h"
#include "presentation/vibration_manager.h"

namespace mf {

class BulgeModifier;
class Camera;
struct Guid;
class InGameUiManager;
class MergeAnimal;
class PipeAnim;
class Scene;
class SceneObject;
class UiImage;
class UiRect;
class UiText;
class UnlockableTile;

namespace test {

// What the farm instantiates and the balances its inventory keeps.
struct FarmRecipes {
    std::vector<const Template*> animals;  // index = merge level
    const Template* box = nullptr;
    const Template* smoke = nullptr;
    const Template* highlight = nullptr;
    const Template* shopRow = nullptr;  // one row of the HUD's shop
    std::vector<ResourceData*> resources;
};

struct TestTile {
    Vector3 centre;
    TileType type = TileType::Animal;
    bool unlocked = true;  // flagged unlocked in the scene set-up
    int capacity = 5;
    Vector3 size{2, 0.2f, 2};  // the placement area
    float offset = 0;          // margin kept from the area's edges
    // Inside a land piece with this many build blocks (its price, touch collider and identity too);
    // without one (-1) the tile stands on its own.
    int pieceBlocks = -1;
};

struct TestCamera {
    Vector3 position{0, 10, -4};
    Vector3 lookAt = Vector3::Zero();
    float fieldOfView = 0;       // 0 keeps the camera's own
    bool shredderMount = false;  // the shredder group and model, hung under the camera
    Vector3 shredderLocalPosition;
};

struct TestFarmOptions {
    farm_wiring::ManagerChoice managers;
    farm_wiring::InputMasks masks = farm_wiring::FarmMasks();
    std::vector<TestTile> tiles{TestTile{}};
    TestCamera camera;
    Vector3 camBounds{200, 0, 200};  // where the camera may roam around the origin
    bool dragPlane = true;           // every farm has one: a dragged animal follows it
    // The HUD manager with its coin, wood and animal counters, the spawn button, the wood icon, the
    // shop (icon and rows) and the showcase with a turntable of one model per animal level.
    bool hud = false;
    bool pipe = false;
    Vector3 pipePosition;
    // Sets the managers' tuning before they start.
    std::function<void(const farm_wiring::Managers&)> tune;
};

// The managers (farm_wiring::Managers) come first: vibration, inventory, tileManager, mergeManager,
// input, each nullptr when not chosen.
struct TestFarm : farm_wiring::Managers {
    Scene* scene = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    SceneObject* shredderGroup = nullptr;
    SceneObject* shredderModel = nullptr;
    SceneObject* dragPlane = nullptr;
    std::vector<Tile*> tiles;
    std::vector<UnlockableTile*> pieces;  // in tile order, for the tiles inside a piece

    InGameUiManager* hud = nullptr;
    UiText* coinCount = nullptr;
    UiText* woodCount = nullptr;
    UiText* animalCount = nullptr;
    SceneObject* spawnButton = nullptr;
    UiText* spawnText = nullptr;
    UiImage* spawnFill = nullptr;
    UiRect* woodIcon = nullptr;
    SceneObject* shopIcon = nullptr;
    SceneObject* shopRows = nullptr;
    SceneObject* showcase = nullptr;
    SceneObject* turntable = nullptr;
    PipeAnim* pipe = nullptr;
    BulgeModifier* bulge = nullptr;

    // An animal as a popped box leaves it: counted in the occupancy, spawned through the roster.
    MergeAnimal& PlaceAnimal(int level, Vector3 at, size_t tile = 0) const;
    std::vector<MergeAnimal*> LiveAnimals() const;

    // Where the camera sees a world point now, in pixels.
    Vector2 ScreenPointOf(Vector3 point) const;
    // The middle of an animal's body on screen: the centre of its collider.
    Vector2 ScreenPointOf(const MergeAnimal& animal) const;
};

// Builds the farm into the scene; the next frame starts it.
TestFarm BuildTestFarm(Scene& scene, const FarmRecipes& recipes, const TestFarmOptions& options = {});

// A fixed identity per land piece, the same on every run.
Guid PieceGuid(int index);

}  // namespace test
}  // namespace mf
