#include "farm/farm_tutorial.h"

#include <functional>

#include "farm/farm_hud.h"
#include "farm/farm_icons.h"
#include "farm/farm_layout.h"
#include "farm/farm_tuning.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "trees/shreder_manager.h"
#include "trees/tree_stretch.h"
#include "tutorial/cutout_mask_ui.h"
#include "tutorial/tutorial_manager.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;
using farm_icons::FarmIcons;

// Over the HUD, under the hand that follows the finger.
constexpr int kTutorialSortOrder = 10;
constexpr Color kDimming = Color::Hex(0x0B1022);
// Wide enough, in design units, to cover the screen from a hole anywhere on it.
constexpr float kDimmingSize = 6000;

// An image on a rectangle centred on its parent, `size` design units wide and high.
template <class Image = UiImage>
Image& AddCentredImage(Scene& scene, const char* name, SceneObject& parent, Vector2 size, bool active = true) {
    SceneObject& object = scene.CreateObject(name, &parent, active);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    Image& image = object.AddComponent<Image>();
    image.raycastTarget = false;
    return image;
}

// A ringed window in a darkened screen: the ring is the mask, its dimming image its first child.
UiImage& AddHole(Scene& scene, const char* name, SceneObject& canvas, const FarmIcons& icons, float diameter,
                 float dimAlpha) {
    UiImage& hole = AddCentredImage(scene, name, canvas, {diameter, diameter}, false);
    hole.SetSprite(icons.tutorialSet, farm_icons::kRing);
    hole.Object().AddComponent<UiMask>();
    CutoutMaskUI& dim = AddCentredImage<CutoutMaskUI>(scene, "Dimming", hole.Object(), {kDimmingSize, kDimmingSize});
    dim.color = kDimming;
    dim.SetAlpha(dimAlpha);
    return hole;
}

// The first step's darkness: everywhere but a round window on the spawn button, and moving with it
// when the HUD slides the button away.
UiImage& AddSpawnButtonBackground(Scene& scene, const FarmIcons& icons, UiButton& spawnButton) {
    UiImage& window = AddCentredImage(scene, "Tutorial Window", spawnButton.Object(), {330, 330});
    window.SetSprite(icons.coinSet, farm_icons::kDisc);
    window.Object().AddComponent<UiMask>().showGraphic = false;
    CutoutMaskUI& background =
        AddCentredImage<CutoutMaskUI>(scene, "Dark Background", window.Object(), {kDimmingSize, kDimmingSize}, false);
    background.color = Color::Hex(0x000000, 0);
    return background;
}

UiImage& AddPointingHand(Scene& scene, SceneObject& canvas, const FarmIcons& icons) {
    UiImage& hand = AddCentredImage(scene, "Pointing Hand", canvas, {150, 195}, false);
    hand.SetSprite(icons.tutorialSet, farm_icons::kHand);
    // The hand's point sits a finger's length below the fingertip: on a box or an animal the finger
    // touches its top, and below the spawn button it reaches up to the button's edge.
    hand.Rect()->SetPivot({0.5f, 0.75f});
    hand.Rect()->SetAnchoredPosition({0, -300});
    return hand;
}

// The camera's rig where it looks at the ground point midway between the starting animal tile and
// the first land piece on offer.
Vector3 LandViewSpot(const farm_layout::FarmLand& land, const farm_layout::FarmCameraRig& cameraRig) {
    const Vector3 ground =
        (land.tiles[0]->Object().Position() + land.pieces[tuning::kFirstOfferedTileIndex]->Object().Position()) * 0.5f;
    return ground + (cameraRig.start - tuning::kCameraFocus);
}

// The first tree of the starting tree tile: the nearest to the animals.
TreeStretch* FirstTree(const farm_layout::FarmLand& land) {
    for (size_t i = 0; i < land.tiles.size() && farm_layout::kLandPlan[i].starting; ++i)
        if (land.tiles[i]->tileType == TileType::Tree)
            if (TreeStretch* tree = land.tiles[i]->Object().GetComponentInChildren<TreeStretch>(true)) return tree;
    return nullptr;
}

// Where a carried tree is dropped: the shredder's mouth.
SceneObject* ShredderMouth(ShrederManager* shredder) {
    if (!shredder) return nullptr;
    if (SceneObject* mouth = shredder->ShredPosition.Get()) return mouth;
    return &shredder->Object();
}

void WireSpawnButton(UiButton& spawnButton, TutorialManager& manager) {
    spawnButton.OnClick.Add(&manager, std::function<void()>([&spawnButton, &manager] {
        manager.CompleteSpawnButtonTutorial();
        if (UiImage* background = manager.buttonBlackBG.Get()) background->Object().SetActive(false);
        // One tap ends the step; later taps only shorten the timer.
        spawnButton.OnClick.RemoveAll(&manager);
    }));
}

}  // namespace

FarmTutorial BuildFarmTutorial(Scene& scene, const FarmIcons& icons, FarmHud& hud, const farm_layout::FarmLand& land,
                               const farm_layout::FarmCameraRig& cameraRig, ShrederManager* shredder) {
    SceneObject& canvasObject = scene.CreateObject("Tutorial", nullptr, false);
    UiCanvas& canvas = canvasObject.AddComponent<UiCanvas>(Vector2{1080, 1920}, 0.5f);
    canvas.sortOrder = kTutorialSortOrder;

    TutorialManager& manager = canvasObject.AddComponent<TutorialManager>();
    manager.canvasTransform = Handle<UiRect>(&canvas);
    manager.spawnButton = Handle<UiButton>(hud.spawnButton);
    manager.buttonBlackBG = Handle<UiImage>(&AddSpawnButtonBackground(scene, icons, *hud.spawnButton));
    manager.boxHoleImage = Handle<UiImage>(&AddHole(scene, "Box Hole", canvasObject, icons, 240, 0.6f));
    // The two animal holes dim each other's window too, so each dims lightly.
    manager.animalHoleImageOne = Handle<UiImage>(&AddHole(scene, "Animal Hole One", canvasObject, icons, 210, 0.35f));
    manager.animalHoleImageTwo = Handle<UiImage>(&AddHole(scene, "Animal Hole Two", canvasObject, icons, 210, 0.35f));
    manager.unlockHoleImage = Handle<UiImage>(&AddHole(scene, "Unlock Hole", canvasObject, icons, 460, 0.6f));
    manager.treeHoleImage = Handle<UiImage>(&AddHole(scene, "Tree Hole", canvasObject, icons, 300, 0.75f));
    manager.shredderHoleImage = Handle<UiImage>(&AddHole(scene, "Shredder Hole", canvasObject, icons, 420, 0.75f));
    manager.handImage = Handle<UiImage>(&AddPointingHand(scene, canvasObject, icons));
    manager.LandUnlockTargetSpot = LandViewSpot(land, cameraRig);
    manager.tile = Handle<UnlockableTile>(land.pieces[tuning::kFirstOfferedTileIndex]);
    manager.tree = Handle<TreeStretch>(FirstTree(land));
    manager.shredderTransform = Handle<SceneObject>(ShredderMouth(shredder));
    WireSpawnButton(*hud.spawnButton, manager);
    canvasObject.SetActive(true);
    return {&manager, &canvasObject};
}

}  // namespace mf
