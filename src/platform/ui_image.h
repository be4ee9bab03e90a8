#pragma once
// A HUD image: a sprite of a sprite set tinted by the colour (a plain rectangle of the colour when
// it has none), optionally filled only in part (a progress bar or a radial timer).
#include <memory>
#include <string_view>

#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace mf {

class SpriteAtlas;
struct Sprite;

// The nine pieces of a sliced image: the lines between them, left to right and bottom to top in
// canvas units, and the matching sprite uvs (v = 0 at the sprite's top, so v runs downwards).
struct UiSlices {
    float x[4], y[4], u[4], v[4];
};

enum class UiFillMethod { None, Horizontal, Vertical, Radial };

// Where the fill starts: horizontal fills from the left or the right, vertical from the bottom or
// the top, radial from the middle of the bottom, right, top or left edge.
enum class UiFillOrigin { Left, Right, Bottom, Top };

class UiImage : public UiGraphic {
public:
    std::shared_ptr<const SpriteAtlas> spriteSet;
    int spriteId = -1;
    bool preserveAspect = false;
    UiFillMethod fillMethod = UiFillMethod::None;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool fillClockwise = true;
    // Drawn in nine pieces when the sprite has a slice border: its corners keep their size, one
    // sprite pixel to `slicePixelSize` canvas units, while the edges and the middle stretch. A panel
    // of any size then has the same crisp rounded corners instead of a stretched ellipse.
    bool sliced = false;
    float slicePixelSize = 1;

    // Picks a sprite of the set by name; an unknown name leaves the image without a sprite.
    void SetSprite(std::shared_ptr<const SpriteAtlas> set, std::string_view name);
    void SetSprite(std::shared_ptr<const SpriteAtlas> set, int id);
    bool HasSprite() const { return spriteSet && spriteId >= 0; }

    float FillAmount() const { return fillAmount_; }
    // Kept within 0…1; a value that is not a number shows nothing.
    void SetFillAmount(float amount);

    // The part of a rectangle a linear fill shows (the whole rectangle without a linear fill).
    UiArea FilledArea(UiArea whole) const;
    // A radial fill shows the sector that starts at this angle (degrees, counter-clockwise from +x)
    // and sweeps RadialSweepDegrees(), negative when clockwise.
    float RadialStartDegrees() const;
    float RadialSweepDegrees() const;

    // Whether the image draws in nine pieces: sliced, without a fill, over a sprite with a border.
    bool DrawsSliced() const;
    // The pieces of `area` for `sprite`. Corners too large for the area shrink together, so they stay
    // round and the two ends of a short pill meet in the middle.
    UiSlices Slices(UiArea area, const Sprite& sprite) const;

private:
    float fillAmount_ = 1;
};

}  // namespace mf
