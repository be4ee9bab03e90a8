/*
 * Picks a button's tint from its interactable flag and press count, and raises its click event
 * only while the button can take one.
 */
#include "platform/ui_button.h"

#include "platform/scene_object.h"
#include "platform/ui_graphic.h"

namespace mf {

Color UiButton::CurrentTint() const {
    if (!interactable) return disabledTint;
    return IsPressed() ? pressedTint : normalTint;
}

bool UiButton::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    OnClick.Raise();
    return true;
}

UiGraphic* UiButton::TargetGraphic() const { return Object().GetComponent<UiGraphic>(); }

}  // namespace mf
