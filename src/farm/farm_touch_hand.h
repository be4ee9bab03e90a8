#pragma once
// The hand that shows where the finger is: a canvas of its own over everything, measured in screen
// pixels because the finger's position comes in pixels, and the hand on it.
namespace mf {

class HandDisplay;
class Scene;

namespace farm_icons {
struct FarmIcons;
}

HandDisplay& BuildTouchHand(Scene& scene, const farm_icons::FarmIcons& icons);

}  // namespace mf
