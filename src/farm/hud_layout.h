#pragma once
// Where the HUD's buttons stand on each shape of screen, with every layout number in one place. A
// tall phone keeps the spawn button at the bottom middle, under the farm, and the shop button at
// the lower right; on a landscape or tablet screen the farm fills the middle, so the spawn button
// moves to the lower right corner and the shop button to the lower left, clear of the land. The
// counters keep the top corners on every shape. Positions are in HUD units (the canvas's reference
// of 1080 × 1920), measured from the anchor; the margins keep everything off the screen's edge.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {

class UiRect;

namespace hud_layout {

enum class ScreenShape { Portrait, Landscape, Tablet };
// Taller than 1.4 to 1 is a phone held upright, wider than 1.4 to 1 a phone on its side or a
// desktop window; anything squarer is a tablet.
inline constexpr float kLongToShort = 1.4f;
ScreenShape ShapeOf(float width, float height);

// An anchor corner of the screen (0 or 1 per axis, 0.5 for the middle) and the offset from it; the
// piece's pivot is its own matching corner.
struct Spot {
    Vector2 anchor;
    Vector2 position;
};
struct ShapeLayout {
    Spot spawnAnchor;  // the spawn button rests 430 units above this
    Spot shopButton;
};

inline constexpr float kSafeMargin = 40;
inline constexpr ShapeLayout kPortrait{{{0.5f, 0}, {0, -150}}, {{1, 0}, {-kSafeMargin, 250}}};
inline constexpr ShapeLayout kLandscape{{{1, 0}, {-190 - kSafeMargin, -150}}, {{0, 0}, {kSafeMargin, kSafeMargin}}};
inline constexpr ShapeLayout kTablet = kLandscape;

const ShapeLayout& LayoutOf(ScreenShape shape);

}  // namespace hud_layout

// Lays the HUD out for the screen's shape whenever the screen's size changes.
class HudLayout : public Component {
public:
    Handle<UiRect> spawnAnchor;
    Handle<UiRect> shopButton;

    hud_layout::ScreenShape Shape() const { return shape_; }

protected:
    void OnEveryFrame() override;

private:
    void Apply(hud_layout::ScreenShape shape);

    Vector2 laidOutFor_{-1, -1};
    hud_layout::ScreenShape shape_ = hud_layout::ScreenShape::Portrait;
};

}  // namespace mf
