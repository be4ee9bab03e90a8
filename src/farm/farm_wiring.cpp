/*
 * Builds a farm's managers in two phases. AddManagers makes the managers picked by a
 * ManagerChoice, each through a helper that fills its fields from FarmParts, and returns pointers
 * to them. StartManagers takes that same struct and activates them one after another, with a null
 * pointer standing for a manager left out. FarmMasks turns the farm's layers into the masks that
 * FarmParts carries to the input manager.
 */
#include "farm/farm_wiring.h"

#include "economy/inventory_manager.h"
#include "farm/farm_layers.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "presentation/vibration_manager.h"

namespace mf::farm_wiring {
namespace {

template <class T>
T& AddManager(Scene& scene, const char* name) {
    // The object is created inactive, so the fields the helpers set after this call are in place
    // before the manager goes live.
    return scene.CreateObject(name, nullptr, false).AddComponent<T>();
}

// A null manager is one that wasn't chosen and is skipped, so StartManagers needs no ManagerChoice
// of its own.
void Start(Component* manager) {
    if (manager) manager->Object().SetActive(true);
}

InventoryManager& AddInventory(Scene& scene, const FarmParts& parts) {
    InventoryManager& inventory = AddManager<InventoryManager>(scene, "Inventory Manager");
    inventory.availableResources = parts.resources;
    return inventory;
}

TileManager& AddTileManager(Scene& scene, const FarmParts& parts) {
    TileManager& tiles = AddManager<TileManager>(scene, "Tile Manager");
    tiles.tiles = parts.tiles;
    tiles.smokePart = parts.smoke;
    return tiles;
}

MergeManager& AddMergeManager(Scene& scene, const FarmParts& parts) {
    MergeManager& roster = AddManager<MergeManager>(scene, "Merge Manager");
    roster.boxTemplate = parts.box;
    roster.highLightVFX = parts.highlight;
    roster.animalDatabase = parts.animals;
    roster.animalIconDatabase = parts.animalIcons;
    return roster;
}

InputManager& AddInput(Scene& scene, const FarmParts& parts) {
    InputManager& input = AddManager<InputManager>(scene, "Input Manager");
    const InputMasks& masks = parts.masks;
    input.interactableMask = masks.interactable;
    input.treeMask = masks.tree;
    input.animalMask = masks.animal;
    // The names differ across this line: the manager's plain planeMask is the tree plane, while
    // animals have animalPlaneMask.
    input.planeMask = masks.treePlane;
    input.animalPlaneMask = masks.animalPlane;
    input.shrederMask = masks.shredder;
    input.groundMask = masks.ground;
    input.boxMask = masks.box;
    input.cam = Handle<Camera>(parts.camera);
    input.cameraTransform = Handle<SceneObject>(parts.cameraTransform);
    input.ShredderGroup = Handle<SceneObject>(parts.shredderGroup);
    input.shrederModel = Handle<SceneObject>(parts.shredderModel);
    return input;
}

}  // namespace

InputMasks FarmMasks() {
    const FarmLayers& layers = FarmLayers::Get();
    InputMasks masks;
    // Already a mask when it comes from the layers, unlike the single layers below, which
    // LayerMask::Of has to convert.
    masks.interactable = layers.Interactable();
    masks.tree = LayerMask::Of(layers.tree);
    masks.animal = LayerMask::Of(layers.animal);
    masks.treePlane = LayerMask::Of(layers.treePlane);
    masks.animalPlane = LayerMask::Of(layers.animalPlane);
    masks.shredder = LayerMask::Of(layers.shredder);
    masks.ground = LayerMask::Of(layers.ground);
    masks.box = LayerMask::Of(layers.box);
    return masks;
}

// A manager not chosen keeps its null pointer, and its parts are never read, so they may stay at
// their defaults.
Managers AddManagers(Scene& scene, const FarmParts& parts, ManagerChoice choice) {
    Managers managers;
    if (choice.haptics) managers.vibration = &AddManager<VibrationManager>(scene, "Vibration Manager");
    if (choice.inventory) managers.inventory = &AddInventory(scene, parts);
    if (choice.tiles) managers.tileManager = &AddTileManager(scene, parts);
    if (choice.roster) managers.mergeManager = &AddMergeManager(scene, parts);
    if (choice.input) managers.input = &AddInput(scene, parts);
    return managers;
}

// Repeats the order of AddManagers by hand: a new manager needs its line at the same place in
// both.
void StartManagers(const Managers& managers) {
    Start(managers.vibration);
    Start(managers.inventory);
    Start(managers.tileManager);
    Start(managers.mergeManager);
    Start(managers.input);
}

}  // namespace mf::farm_wiring
