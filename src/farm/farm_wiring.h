#pragma once
// How a farm's managers are wired: which objects each one is pointed at and the order they are
// added in, which is the order they start in (see default_farm.h). The default farm and the tests'
// small farms both wire through here, so a change of wiring is made once.
//
// AddManagers creates the chosen managers on inactive objects of their own, so the caller can set
// their tuning before StartManagers makes them live.
#include <vector>

#include "animals/merge_manager.h"
#include "platform/layers.h"

namespace mf {

class Camera;
class InputManager;
class InventoryManager;
class ResourceData;
class Scene;
class SceneObject;
struct Template;
class Tile;
class TileManager;
class VibrationManager;

namespace farm_wiring {

// The layers every ray cast and overlap of the game filters by.
struct InputMasks {
    LayerMask interactable;
    LayerMask tree;
    LayerMask animal;
    LayerMask treePlane;
    LayerMask animalPlane;
    LayerMask shredder;
    LayerMask ground;
    LayerMask box;
};

// The masks of the farm's own layers (farm_layers.h).
InputMasks FarmMasks();

// What the managers are pointed at.
struct FarmParts {
    std::vector<ResourceData*> resources;  // the inventory's balances
    std::vector<Tile*> tiles;              // in the order the land is offered
    const Template* smoke = nullptr;       // the puff of a placement
    const Template* box = nullptr;         // what a new animal arrives in
    const Template* highlight = nullptr;   // the merge candidate's marker
    std::vector<const Template*> animals;  // index = merge level
    std::vector<AnimalIcon> animalIcons;   // index = merge level
    Camera* camera = nullptr;
    SceneObject* cameraTransform = nullptr;  // what a pan moves: the camera or its rig
    SceneObject* shredderGroup = nullptr;
    SceneObject* shredderModel = nullptr;
    InputMasks masks;
};

// Which managers a farm has: the default farm has them all.
struct ManagerChoice {
    bool haptics = true;
    bool inventory = true;
    bool tiles = true;
    bool roster = true;
    bool input = true;
};

// The managers that were added; nullptr for those not chosen.
struct Managers {
    VibrationManager* vibration = nullptr;
    InventoryManager* inventory = nullptr;
    TileManager* tileManager = nullptr;
    MergeManager* mergeManager = nullptr;
    InputManager* input = nullptr;
};

// Adds the chosen managers, inactive, in the order they must start, each wired to its parts.
Managers AddManagers(Scene& scene, const FarmParts& parts, ManagerChoice choice = {});
// Makes the managers live, once their tuning is set.
void StartManagers(const Managers& managers);

}  // namespace farm_wiring
}  // namespace mf
