/*
 * Assembles the playable farm: scenery first, then the managers, then the HUD, tutorial and touch
 * hand that refer to both. Each build step stores its result in the Farm, and later steps read it
 * from there, so the sequence in BuildDefaultFarm is also a dependency order. The managers receive
 * pointers into the Farm's own members, which is why it is created on the heap before anything is
 * built and is filled in place. HUD taps are connected last, once the managers and the panels they
 * act on both exist.
 */
#include "farm/default_farm.h"

#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "farm/farm_animal_models.h"
#include "farm/farm_layers.h"
#include "farm/farm_models.h"
#include "farm/farm_shop.h"
#include "farm/farm_touch_hand.h"
#include "farm/farm_tuning.h"
#include "farm/farm_tutorial.h"
#include "farm/farm_wiring.h"
#include "farm/held_level_badge.h"
#include "farm/hud_layout.h"
#include "farm/land_camera_bounds.h"
#include "farm/showcase_card.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "platform/camera.h"
#include "platform/game_world.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;

// Gathers what the managers need as pointers into the farm, not as copies. The balance assets,
// templates and animal list must therefore stay where they are after this call.
farm_wiring::FarmParts PartsOf(Farm& farm) {
    farm_wiring::FarmParts parts;
    parts.resources = {&farm.coins, &farm.wood};
    parts.tiles = farm.land.tiles;
    parts.smoke = &farm.templates.smoke;
    parts.box = &farm.templates.box;
    parts.highlight = &farm.templates.highlight;
    // Both lists are filled in step, so index N in either one stands for merge level N; skipping
    // an entry in one would pair animals with the wrong icons.
    for (size_t level = 0; level < farm.templates.animals.size(); ++level) {
        parts.animals.push_back(&farm.templates.animals[level]);
        parts.animalIcons.push_back({farm.icons.animalSet, static_cast<int>(level)});
    }
    parts.camera = farm.cameraRig.camera;
    parts.cameraTransform = farm.cameraRig.rig;
    parts.shredderGroup = farm.cameraRig.shredderGroup;
    parts.shredderModel = farm.cameraRig.shredderModel;
    parts.masks = farm_wiring::FarmMasks();
    return parts;
}

// Writes the tuning into managers that have been added but not yet started, so their start-up code
// already sees these prices, timers and camera settings.
void TuneManagers(const farm_wiring::Managers& managers, const Farm& farm, const FarmBalance& balance) {
    managers.vibration->rumbleInterval = tuning::kRumbleInterval;

    TileManager& tiles = *managers.tileManager;
    tiles.tileCost = balance.LandPriceEquation();
    tiles.animalCooldown = balance.spawnCooldown;
    tiles.animalTimer = balance.SpawnTimerStart();
    tiles.reduceInSeconds = balance.spawnTapSeconds;

    managers.mergeManager->cost = balance.ShopPriceEquation();
    managers.mergeManager->reward = balance.RewardEquation();

    InputManager& input = *managers.input;
    // The rectangle the camera roams follows the unlocked land (see LandCameraBounds); until its
    // first frame the camera stays where it starts.
    input.Object().SetPosition(farm.cameraRig.start);
    input.sensitivity = tuning::kPanSensitivity;
    input.smoothTime = tuning::kPanSmoothSeconds;
    input.zoomSpeed = tuning::kZoomSpeed;
    input.wheelZoomStep = tuning::kWheelZoomStep;
    input.targetZoom = tuning::kStartFieldOfView;
    input.treePullSensitivity = tuning::kTreePullSensitivity;
    input.shrederGroupStartLocalPos = tuning::kShredderMountZoomedOut;
    input.shrederGroupMaxLocalPos = tuning::kShredderMountZoomedIn;
    input.shredModelTargetRot = tuning::kShredderTiltZoomedOut;
}

// Puts the bounds component on the input manager's own object. The view offset is the vector from
// the point the camera looks at to where it starts, so adding it to a ground point gives the
// matching camera position.
void AddLandCameraBounds(InputManager& input, const Farm& farm) {
    LandCameraBounds& bounds = input.Object().AddComponent<LandCameraBounds>();
    bounds.input = Handle<InputManager>(&input);
    bounds.tiles = farm.land.tiles;
    bounds.tileSize = farm_models::kTileSize;
    bounds.viewOffset = farm.cameraRig.start - tuning::kCameraFocus;
}

// The order inside matters: add the managers, tune them, attach the camera bounds, and only then
// start them. Tuning after the start would leave start-up working with default values.
void AddManagers(Scene& scene, Farm& farm, const FarmBalance& balance) {
    const farm_wiring::Managers managers = farm_wiring::AddManagers(scene, PartsOf(farm));
    TuneManagers(managers, farm, balance);
    AddLandCameraBounds(*managers.input, farm);
    farm_wiring::StartManagers(managers);
    // The cast selects the base part of the farm, so only the manager pointers are overwritten and
    // the resources, land and templates stay untouched. WireHud reads these pointers later.
    static_cast<farm_wiring::Managers&>(farm) = managers;
}

// The label and the component that drives it live on two separate objects, joined by the handle
// set at the end. The text takes the camera's facing once, here.
void AddHeldLevelBadge(Scene& scene) {
    SceneObject& text = scene.CreateObject("Held Level Badge", nullptr, false);
    text.SetRotation(farm_layout::CameraFacing());
    TextLabel& label = text.AddComponent<TextLabel>();
    label.SetFontSize(tuning::kHeldLevelTextSize);
    label.SetColor(Color::Hex(0xFFF27A));
    label.GetMaterial()->textOutline = tuning::kWorldTextOutline;
    label.GetMaterial()->overModels = true;
    HeldLevelBadge& badge = scene.CreateObject("Held Level").AddComponent<HeldLevelBadge>();
    badge.label = Handle<TextLabel>(&label);
}

// The taps the HUD leaves to the scene: the spawn button shortens the timer, the shop button opens
// the shop, and a tap on the showcase closes it.
void WireHud(Farm& farm) {
    FarmHud& hud = farm.hud;
    HudLayout& layout = hud.manager->Object().AddComponent<HudLayout>();
    // The anchor is the spawn button's parent, not the button itself, so the button has to stay
    // nested under an object that carries a UiRect.
    layout.spawnAnchor = Handle<UiRect>(hud.spawnButton->Object().Parent()->GetComponent<UiRect>());
    layout.shopButton = Handle<UiRect>(hud.shopButton->Object().GetComponent<UiRect>());
    // One tap has two listeners: the tile manager shortens the timer, and the HUD manager gives
    // the visual response.
    hud.spawnButton->OnClick.Add(farm.tileManager, &TileManager::ReduceSpawnTimer);
    hud.spawnButton->OnClick.Add(hud.manager, &InGameUiManager::BumpOnTap);
    // The panel pointer is copied into a local so that the handlers capture just that pointer and
    // not the whole farm. The shop button toggles the panel, while the close button can only hide
    // it, so a repeated close does no harm.
    SceneObject* shopPanel = hud.shopPanel;
    hud.shopButton->OnClick.Add(&farm,
                                std::function<void()>([shopPanel] { shopPanel->SetActive(!shopPanel->ActiveSelf()); }));
    hud.closeShop->OnClick.Add(&farm, std::function<void()>([shopPanel] { shopPanel->SetActive(false); }));
    // The handler keeps its own copy of the showcase struct, because a reference to this local
    // would dangle once WireHud returns.
    const farm_layout::FarmShowcase showcase = farm.showcase;
    InGameUiManager* manager = hud.manager;
    hud.closeShowcase->OnClick.Add(&farm, std::function<void()>([showcase, manager] {
        // The panel is reached through a handle and checked, since it may be gone by the time of
        // the tap.
        if (UiRect* panel = manager->newAnimalRoot.Get()) panel->Object().SetActive(false);
        // Hides each model under the root's first child, so whichever animal was on show is
        // cleared without tracking its level. The models must stay under that first child.
        for (SceneObject* model : showcase.root->Child(0)->Children()) model->SetActive(false);
    }));
    ShowcaseCard& card = showcase.root->AddComponent<ShowcaseCard>();
    card.panel = manager->newAnimalRoot;
    card.card = Handle<SceneObject>(showcase.backdrop);
    UiText* name = hud.showcaseName;
    // The name is set from the level carried by the event. A level outside the catalogue yields an
    // empty name, so the label goes blank instead of reading past the table.
    farm.mergeManager->OnNewAnimalUnlocked.Add(&farm, std::function<void(int)>([name](int level) {
        name->SetText(std::string(farm_models::AnimalName(level)));
    }));
}

}  // namespace

// The initialisers depend on each other: templates takes the coin set from icons, and trees takes
// the smoke from templates. Members initialise in the order the struct declares them, so those
// three declarations must keep their order.
Farm::Farm()
    : icons(farm_icons::SharedFarmIcons()),
      templates(farm_layout::CameraFacing(), icons.coinSet),
      trees(templates.smoke) {}

std::unique_ptr<Farm> BuildDefaultFarm(GameWorld& world, const FarmBalance& balance) {
    Scene& scene = world.GetScene();
    FarmLayers::Get();
    auto farm = std::make_unique<Farm>();
    const Quaternion facing = farm_layout::CameraFacing();

    // The rig comes first because the shredder, the showcase, the managers and the tutorial are
    // all given parts of it.
    farm->cameraRig = farm_layout::BuildCameraRig(scene);
    farm_layout::BuildSea(scene);
    farm_layout::BuildDragPlanes(scene);
    farm->land = farm_layout::BuildLand(scene, farm->icons.coinSet, farm->icons.woodSet, facing, farm->trees);
    farm->shredder =
        &farm_trees::BuildShredder(scene, *farm->cameraRig.shredderGroup, *farm->cameraRig.shredderModel, farm->trees);
    BuildFarmBuildings(scene, farm->land, farm->icons, facing, farm->buildings);
    // Applied once both land and buildings exist, and before the managers start and begin pricing
    // the land pieces.
    balance.ApplyToLand(farm->land, farm->buildings);
    farm->pipe = farm_layout::BuildPipe(scene);
    farm->showcase =
        farm_layout::BuildShowcase(scene, *farm->cameraRig.rig, farm->templates.animalMeshes, farm->icons.coinSet);

    // The managers, in the order they must start (see the header).
    AddManagers(scene, *farm, balance);
    AddHeldLevelBadge(scene);
    farm->hud = BuildFarmHud(scene, farm->icons, *farm->showcase.root);
    // The row is stored in the farm before its address is given to the HUD manager; a local
    // template would leave that pointer dangling.
    farm->shopRow = farm_shop::ShopRowTemplate(farm->icons);
    farm->hud.manager->animalUiTemplate = &farm->shopRow;
    // Needs the manager pointers, the HUD and the showcase, so it cannot move above any of the
    // steps that fill them.
    WireHud(*farm);
    farm->tutorial =
        BuildFarmTutorial(scene, farm->icons, farm->hud, farm->land, farm->cameraRig, farm->shredder).manager;
    farm->touchHand = &BuildTouchHand(scene, farm->icons);
    return farm;
}

}  // namespace mf
