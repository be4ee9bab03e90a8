#pragma once
// What every drawn HUD element shares: a tint, whether it takes touches, and a material hook.
//
// Masks work like a stencil: a mask (ui_mask.h) writes its rectangle for the elements below it, and
// each element compares against that with its stencil comparison. The default, Equal, draws an
// element only inside every mask above it (and anywhere when there is none); NotEqual draws it only
// where the masks do not all cover, which is how a dimming image cuts a hole around a highlight.
// Touches follow the same rule: an element takes a touch only where it would be drawn.
#include <optional>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/vector.h"

namespace mf {

class UiRect;

// Numbered as graphics interfaces number their comparison functions.
enum class StencilCompare {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// Whether an element with this comparison shows at a point that is (or is not) inside every mask
// above it. The reference is the number of those masks; the stencil there holds that number inside
// all of them and less outside.
bool StencilPasses(StencilCompare compare, bool insideEveryMask);

class UiGraphic : public Component {
public:
    UiGraphic* AsUiGraphic() final { return this; }
    Color color = Color::White();
    bool raycastTarget = true;  // takes touches: a finger over it is over the HUD
    // Drawn with this material instead of the standard HUD look, when set.
    MaterialRef material;
    // Replaces the comparison the element would use under its masks.
    std::optional<StencilCompare> stencilOverride;

    StencilCompare Stencil() const { return stencilOverride.value_or(StencilCompare::Equal); }
    // The rectangle on the same object, or none.
    UiRect* Rect() const;
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace mf
