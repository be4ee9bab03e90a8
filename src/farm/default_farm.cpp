#include "farm/default_farm.h"

#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "farm/farm_animal_models.h"
#include "farm/farm_layers.h"
#include "farm/farm_models.h"
#include "farm/farm_tuning.h"
#include "farm/land_camera_bounds.h"
#include "farm/showcase_card.h"
#include "farm/spawn_timer_starter.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "platform/camera.h"
#include "platform/game_world.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;

// A manager on an object of its own, created inactive so its fields are set before it is created.
template <class T>
T& AddManager(Scene& scene, const char* name) {
    SceneObject& object = scene.CreateObject(name, nullptr, false);
    return object.AddComponent<T>();
}

void Activate(Component& component) { component.Object().SetActive(true); }

void AddHaptics(Scene& scene, Farm& farm) {
    VibrationManager& vibration = AddManager<VibrationManager>(scene, "Vibration Manager");
    vibration.rumbleInterval = tuning::kRumbleInterval;
    Activate(vibration);
    farm.vibration = &vibration;
}

void AddInventory(Scene& scene, Farm& farm) {
    InventoryManager& inventory = AddManager<InventoryManager>(scene, "Inventory Manager");
    inventory.availableResources = {&farm.coins, &farm.wood};
    Activate(inventory);
    farm.inventory = &inventory;
}

void AddTileManager(Scene& scene, Farm& farm) {
    TileManager& tiles = AddManager<TileManager>(scene, "Tile Manager");
    tiles.tileCost = tuning::TileCostEquation();
    tiles.tiles = farm.land.tiles;
    tiles.smokePart = &farm.templates.smoke;
    tiles.animalCooldown = tuning::kAnimalCooldown;
    tiles.animalTimer = tuning::kAnimalTimerStart;
    tiles.reduceInSeconds = tuning::kReduceInSeconds;
    Activate(tiles);
    farm.tileManager = &tiles;
}

void AddMergeManager(Scene& scene, Farm& farm) {
    MergeManager& roster = AddManager<MergeManager>(scene, "Merge Manager");
    roster.cost = tuning::CostEquation();
    roster.reward = tuning::RewardEquation();
    roster.boxTemplate = &farm.templates.box;
    roster.highLightVFX = &farm.templates.highlight;
    for (size_t level = 0; level < farm.templates.animals.size(); ++level) {
        roster.animalDatabase.push_back(&farm.templates.animals[level]);
        roster.animalIconDatabase.push_back({farm.icons.animalSet, static_cast<int>(level)});
    }
    Activate(roster);
    farm.mergeManager = &roster;
}

void AddInput(Scene& scene, Farm& farm) {
    const FarmLayers& layers = FarmLayers::Get();
    InputManager& input = AddManager<InputManager>(scene, "Input Manager");
    // The rectangle the camera roams follows the unlocked land (see LandCameraBounds); until its
    // first frame the camera stays where it starts.
    input.Object().SetPosition(farm.cameraRig.start);
    input.interactableMask = layers.Interactable();
    input.treeMask = LayerMask::Of(layers.tree);
    input.animalMask = LayerMask::Of(layers.animal);
    input.planeMask = LayerMask::Of(layers.treePlane);
    input.animalPlaneMask = LayerMask::Of(layers.animalPlane);
    input.shrederMask = LayerMask::Of(layers.shredder);
    input.groundMask = LayerMask::Of(layers.ground);
    input.boxMask = LayerMask::Of(layers.box);
    input.sensitivity = tuning::kPanSensitivity;
    input.smoothTime = tuning::kPanSmoothSeconds;
    input.zoomSpeed = tuning::kZoomSpeed;
    input.wheelZoomStep = tuning::kWheelZoomStep;
    input.targetZoom = tuning::kStartFieldOfView;
    input.treePullSensitivity = tuning::kTreePullSensitivity;
    input.cam = Handle<Camera>(farm.cameraRig.camera);
    input.cameraTransform = Handle<SceneObject>(farm.cameraRig.rig);
    input.ShredderGroup = Handle<SceneObject>(farm.cameraRig.shredderGroup);
    input.shrederModel = Handle<SceneObject>(farm.cameraRig.shredderModel);
    input.shrederGroupStartLocalPos = tuning::kShredderMountZoomedOut;
    input.shrederGroupMaxLocalPos = tuning::kShredderMountZoomedIn;
    input.shredModelTargetRot = tuning::kShredderTiltZoomedOut;
    LandCameraBounds& bounds = input.Object().AddComponent<LandCameraBounds>();
    bounds.input = Handle<InputManager>(&input);
    bounds.tiles = farm.land.tiles;
    bounds.tileSize = farm_models::kTileSize;
    bounds.viewOffset = farm.cameraRig.start - tuning::kCameraFocus;
    Activate(input);
    farm.input = &input;
}

void AddSpawnTimer(Scene& scene, Farm& farm) {
    SpawnTimerStarter& starter = AddManager<SpawnTimerStarter>(scene, "Spawn Timer");
    Activate(starter);
    farm.spawnTimer = &starter;
}

// The taps the HUD leaves to the scene: the spawn button shortens the timer, the shop button opens
// the shop, and a tap on the showcase closes it.
void WireHud(Farm& farm) {
    FarmHud& hud = farm.hud;
    hud.spawnButton->OnClick.Add(farm.tileManager, &TileManager::ReduceSpawnTimer);
    SceneObject* shopPanel = hud.shopPanel;
    hud.shopButton->OnClick.Add(&farm,
                                std::function<void()>([shopPanel] { shopPanel->SetActive(!shopPanel->ActiveSelf()); }));
    const farm_layout::FarmShowcase showcase = farm.showcase;
    InGameUiManager* manager = hud.manager;
    hud.closeShowcase->OnClick.Add(&farm, std::function<void()>([showcase, manager] {
        if (UiRect* panel = manager->newAnimalRoot.Get()) panel->Object().SetActive(false);
        for (SceneObject* model : showcase.root->Child(0)->Children()) model->SetActive(false);
    }));
    ShowcaseCard& card = showcase.root->AddComponent<ShowcaseCard>();
    card.panel = manager->newAnimalRoot;
    card.card = Handle<SceneObject>(showcase.backdrop);
    UiText* name = hud.showcaseName;
    farm.mergeManager->OnNewAnimalUnlocked.Add(&farm, std::function<void(int)>([name](int level) {
        name->SetText(std::string(farm_models::AnimalName(level)));
    }));
}

}  // namespace

Farm::Farm() : icons(farm_icons::SharedFarmIcons()), templates(farm_layout::CameraFacing(), icons.coinSet) {}

std::unique_ptr<Farm> BuildDefaultFarm(GameWorld& world) {
    Scene& scene = world.GetScene();
    FarmLayers::Get();
    auto farm = std::make_unique<Farm>();
    const Quaternion facing = farm_layout::CameraFacing();

    farm->cameraRig = farm_layout::BuildCameraRig(scene);
    farm_layout::BuildSea(scene);
    farm_layout::BuildDragPlanes(scene);
    farm->land = farm_layout::BuildLand(scene, farm->icons.coinSet, farm->icons.woodSet, facing);
    farm->pipe = farm_layout::BuildPipe(scene);
    farm->showcase =
        farm_layout::BuildShowcase(scene, *farm->cameraRig.rig, farm->templates.animalMeshes, farm->icons.coinSet);

    // The managers, in the order they must start (see the header).
    AddHaptics(scene, *farm);
    AddInventory(scene, *farm);
    AddTileManager(scene, *farm);
    AddMergeManager(scene, *farm);
    AddInput(scene, *farm);
    AddSpawnTimer(scene, *farm);
    farm->hud = BuildFarmHud(scene, farm->icons, *farm->showcase.root);
    WireHud(*farm);
    return farm;
}

}  // namespace mf
