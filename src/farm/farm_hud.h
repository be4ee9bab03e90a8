#pragma once
// The heads-up display of the default farm, laid out for a phone held upright (1080 × 1920 design
// units): coins at the top left with the animal count below, wood at the top right, the spawn
// button at the bottom with the shop beside it, and the new-animal showcase over the middle. The
// bottom middle stays clear above the spawn button for the shredder, which slides in there.
#include <memory>

namespace mf {

class InGameUiManager;
class Scene;
class SceneObject;
class ShopList;
class UiButton;
class UiText;

namespace farm_icons {
struct FarmIcons;
}

struct FarmHud {
    InGameUiManager* manager = nullptr;
    UiButton* spawnButton = nullptr;
    UiButton* shopButton = nullptr;
    UiButton* closeShop = nullptr;
    ShopList* shopList = nullptr;
    UiButton* closeShowcase = nullptr;
    UiText* showcaseName = nullptr;
    SceneObject* shopPanel = nullptr;
};

// Builds the canvas and the HUD manager with every reference it reads filled in. `showcase` is the
// turntable's holder (farm_layout.h). The buttons' taps are wired by the caller.
FarmHud BuildFarmHud(Scene& scene, const farm_icons::FarmIcons& icons, SceneObject& showcase);

}  // namespace mf
