#pragma once
// The animal shop of the default farm's HUD: a panel over the middle of the screen with a title, a
// close button and a scrolling list of rows, and the recipe of one row (number, icon, name and a
// buy button with the price). Sized to read at arm's length on a phone held upright.
#include "platform/template.h"

namespace mf {

class InGameUiManager;
class Scene;
class SceneObject;
class UiButton;
struct FarmHud;

namespace farm_icons {
struct FarmIcons;
}

namespace farm_shop {

// One row; the HUD instantiates it under the list and the row's ShopUIItem fills it.
Template ShopRowTemplate(const farm_icons::FarmIcons& icons);

// The shop button in the bottom corner (hidden until the shop unlocks) and the panel it opens.
void BuildShop(Scene& scene, SceneObject& canvas, const farm_icons::FarmIcons& icons, InGameUiManager& hud,
               FarmHud& out);

}  // namespace farm_shop
}  // namespace mf
