#include "farm/farm_touch_hand.h"

#include "farm/farm_icons.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "presentation/hand_display.h"

namespace mf {
namespace {

// Over the HUD and the tutorial.
constexpr int kTouchHandSortOrder = 100;
// At the hand's scales (4 without a finger, 2 with one) it is 72 and 36 pixels wide, and a little
// see-through, so it is not taken for the tutorial's hand.
constexpr Vector2 kHandPixels{18, 23.4f};

}  // namespace

HandDisplay& BuildTouchHand(Scene& scene, const farm_icons::FarmIcons& icons) {
    SceneObject& canvasObject = scene.CreateObject("Touch Hand", nullptr, false);
    UiCanvas& canvas = canvasObject.AddComponent<UiCanvas>();
    canvas.measuresInPixels = true;
    canvas.sortOrder = kTouchHandSortOrder;

    SceneObject& handObject = scene.CreateObject("Hand", &canvasObject);
    UiRect& rect = handObject.AddComponent<UiRect>();
    // Anchored at the bottom-left corner, so its anchored position is the finger's pixel; it waits
    // out of sight until the first touch.
    rect.Place({0, 0}, {0, 0}, {0.5f, 0.977f}, {-400, -400}, kHandPixels);
    UiImage& image = handObject.AddComponent<UiImage>();
    image.SetSprite(icons.tutorialSet, farm_icons::kHand);
    image.raycastTarget = false;
    image.color = Color::Hex(0xFFFFFF, 0.8f);

    HandDisplay& display = canvasObject.AddComponent<HandDisplay>();
    display.hand = Handle<UiRect>(&rect);
    display.handImg = Handle<UiImage>(&image);
    canvasObject.SetActive(true);
    return display;
}

}  // namespace mf
