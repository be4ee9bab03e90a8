#include "farm/hud_layout.h"

#include "platform/scene.h"
#include "platform/ui_rect.h"

namespace mf {
namespace hud_layout {

ScreenShape ShapeOf(float width, float height) {
    if (height >= width * kLongToShort) return ScreenShape::Portrait;
    if (width >= height * kLongToShort) return ScreenShape::Landscape;
    return ScreenShape::Tablet;
}

const ShapeLayout& LayoutOf(ScreenShape shape) {
    switch (shape) {
        case ScreenShape::Landscape:
            return kLandscape;
        case ScreenShape::Tablet:
            return kTablet;
        case ScreenShape::Portrait:
            break;
    }
    return kPortrait;
}

}  // namespace hud_layout

namespace {

// Moves a rect to `spot`, keeping its size.
void PlaceAt(UiRect& rect, const hud_layout::Spot& spot, Vector2 pivot) {
    rect.Place(spot.anchor, spot.anchor, pivot, spot.position, rect.SizeDelta());
}

}  // namespace

void HudLayout::OnEveryFrame() {
    const ScreenInfo& screen = GetScene().Screen();
    const Vector2 size{screen.width, screen.height};
    if (size.x == laidOutFor_.x && size.y == laidOutFor_.y) return;
    laidOutFor_ = size;
    Apply(hud_layout::ShapeOf(size.x, size.y));
}

void HudLayout::Apply(hud_layout::ScreenShape shape) {
    shape_ = shape;
    const hud_layout::ShapeLayout& layout = hud_layout::LayoutOf(shape);
    // The spawn anchor turns about its middle (the button slides down from it); the shop button
    // hangs from its own corner.
    if (UiRect* anchor = spawnAnchor.Get()) PlaceAt(*anchor, layout.spawnAnchor, {0.5f, 0.5f});
    if (UiRect* shop = shopButton.Get()) PlaceAt(*shop, layout.shopButton, layout.shopButton.anchor);
}

}  // namespace mf
