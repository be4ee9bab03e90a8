#pragma once
// The first launch's tutorial on the default farm: its overlay (a canvas over the HUD with a hole
// for each step, the dimming under each hole and the pointing hand), the dark background of the
// first step around the spawn button, and the tutorial manager pointed at the spawn button, the
// first land piece on offer, a tree of the starting tree tile and the shredder.
namespace mf {

class Scene;
class ShrederManager;
class SceneObject;
class TutorialManager;
struct FarmHud;

namespace farm_icons {
struct FarmIcons;
}
namespace farm_layout {
struct FarmCameraRig;
struct FarmLand;
}  // namespace farm_layout

struct FarmTutorial {
    TutorialManager* manager = nullptr;
    SceneObject* canvas = nullptr;
};

// Adds the tutorial after the HUD is built and wires the spawn button's tap to the first step: the
// tap ends it, starting the spawn timer, and lifts the dark background.
FarmTutorial BuildFarmTutorial(Scene& scene, const farm_icons::FarmIcons& icons, FarmHud& hud,
                               const farm_layout::FarmLand& land, const farm_layout::FarmCameraRig& cameraRig,
                               ShrederManager* shredder);

}  // namespace mf
