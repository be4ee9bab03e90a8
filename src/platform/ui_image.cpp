#include "platform/ui_image.h"

#include <cmath>

#include "platform/sprite_atlas.h"

namespace mf {

void UiImage::SetSprite(std::shared_ptr<const SpriteAtlas> set, std::string_view name) {
    spriteId = set ? set->IdOf(name) : -1;
    spriteSet = std::move(set);
}

void UiImage::SetSprite(std::shared_ptr<const SpriteAtlas> set, int id) {
    spriteId = set && set->Find(id) ? id : -1;
    spriteSet = std::move(set);
}

void UiImage::SetFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

UiArea UiImage::FilledArea(UiArea whole) const {
    const Vector2 size = whole.Size();
    UiArea shown = whole;
    if (fillMethod == UiFillMethod::Horizontal) {
        if (fillOrigin == UiFillOrigin::Right)
            shown.min.x = whole.max.x - size.x * fillAmount_;
        else
            shown.max.x = whole.min.x + size.x * fillAmount_;
    } else if (fillMethod == UiFillMethod::Vertical) {
        if (fillOrigin == UiFillOrigin::Top)
            shown.min.y = whole.max.y - size.y * fillAmount_;
        else
            shown.max.y = whole.min.y + size.y * fillAmount_;
    }
    return shown;
}

float UiImage::RadialStartDegrees() const {
    switch (fillOrigin) {
        case UiFillOrigin::Right:
            return 0;
        case UiFillOrigin::Top:
            return 90;
        case UiFillOrigin::Left:
            return 180;
        case UiFillOrigin::Bottom:
            return 270;
    }
    return 270;
}

float UiImage::RadialSweepDegrees() const { return 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f); }

}  // namespace mf
