/*
 * Works out how an image covers its rectangle: the cut-down area of a linear fill, the angles of a
 * radial one, and the nine-piece grid with its uvs. The sprite is kept as a set plus an id, and a
 * missing set gives the id -1. Each result is computed afresh from the fields when asked for.
 */
#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/sprite_atlas.h"

namespace mf {

void UiImage::SetSprite(std::shared_ptr<const SpriteAtlas> set, std::string_view name) {
    // Looked up before the move below, which leaves `set` empty.
    spriteId = set ? set->IdOf(name) : -1;
    spriteSet = std::move(set);
}

void UiImage::SetSprite(std::shared_ptr<const SpriteAtlas> set, int id) {
    spriteId = set && set->Find(id) ? id : -1;
    spriteSet = std::move(set);
}

void UiImage::SetFillAmount(float amount) {
    // NaN compares false with both bounds, so the clamp below would let it through.
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

UiArea UiImage::FilledArea(UiArea whole) const {
    const Vector2 size = whole.Size();
    UiArea shown = whole;
    if (fillMethod == UiFillMethod::Horizontal) {
        // Any origin but Right fills from the left. With x from 100 to 300 and an amount of 0.25,
        // Right shows 250 to 300 and the others 100 to 150.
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

// A clockwise quarter is -90: from Top (90) it ends at 0, the right edge.
float UiImage::RadialSweepDegrees() const { return 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f); }

bool UiImage::DrawsSliced() const {
    if (!sliced || fillMethod != UiFillMethod::None || !HasSprite()) return false;
    // The set and id are public fields that can be changed apart, so an id of 0 or more may still
    // find no sprite.
    const Sprite* sprite = spriteSet->Find(spriteId);
    return sprite && sprite->sliceBorder > 0;
}

UiSlices UiImage::Slices(UiArea area, const Sprite& sprite) const {
    const Vector2 size = area.Size();
    const float wanted = static_cast<float>(sprite.sliceBorder) * std::max(slicePixelSize, 0.0f);
    // A border of 10 at 2 units a pixel wants 20; in a 100 by 30 area `fits` is 0.75, so the
    // corners are 15 and meet at mid-height. Testing `wanted` first avoids dividing by zero.
    const float fits = wanted > 0 ? std::min({1.0f, size.x * 0.5f / wanted, size.y * 0.5f / wanted}) : 0;
    const float corner = std::max(wanted * fits, 0.0f);
    // The sprite's uvs sit half a texel inside its pixels; a border of b pixels ends b - 0.5 texels in.
    const float spanX = static_cast<float>(std::max(sprite.pixelWidth - 1, 1));
    const float spanY = static_cast<float>(std::max(sprite.pixelHeight - 1, 1));
    // With 32 pixels across and a border of 8, this is 7.5/31 of the uv span. It ignores `fits`: a
    // shrunken corner still shows the whole border.
    const float du = (sprite.uvMax.x - sprite.uvMin.x) * (static_cast<float>(sprite.sliceBorder) - 0.5f) / spanX;
    const float dv = (sprite.uvMax.y - sprite.uvMin.y) * (static_cast<float>(sprite.sliceBorder) - 0.5f) / spanY;
    UiSlices s{};
    s.x[0] = area.min.x, s.x[1] = area.min.x + corner, s.x[2] = area.max.x - corner, s.x[3] = area.max.x;
    s.y[0] = area.min.y, s.y[1] = area.min.y + corner, s.y[2] = area.max.y - corner, s.y[3] = area.max.y;
    s.u[0] = sprite.uvMin.x, s.u[1] = sprite.uvMin.x + du, s.u[2] = sprite.uvMax.x - du, s.u[3] = sprite.uvMax.x;
    s.v[0] = sprite.uvMax.y, s.v[1] = sprite.uvMax.y - dv, s.v[2] = sprite.uvMin.y + dv, s.v[3] = sprite.uvMin.y;
    return s;
}

}  // namespace mf
