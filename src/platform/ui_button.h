#pragma once
// A HUD button. A finger that touches down on it and lifts while still on it clicks it once, if it
// is interactable both when pressed and when released. A button that is not interactable still
// takes touches (its image stops them reaching the farm) but never clicks.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/vector.h"

namespace mf {

class UiGraphic;

class UiButton final : public Component {
public:
    Event<> OnClick;
    bool interactable = true;

    // Tints the renderer multiplies into the button's image.
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    Color CurrentTint() const;

    bool IsPressed() const { return pressCount_ > 0; }
    // Raises OnClick when the button is interactable, active and enabled; reports whether it did.
    bool Click();
    // The image or text on the button's own object, or none.
    UiGraphic* TargetGraphic() const;

private:
    friend class UiSystem;
    int pressCount_ = 0;  // fingers holding it down
};

}  // namespace mf
