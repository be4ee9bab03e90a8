// The HUD on every shape of screen: at the starting view no button covers the farm's land.
#include <algorithm>

#include "farm/hud_layout.h"
#include "farm_fixture.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::test {
namespace {

// Both overloads reduce their subject to an upright box in screen pixels, so a button and a tile
// can be compared directly.
class FarmHudLayoutTest : public FarmTest {
protected:
    // The rectangle's object matrix already yields screen pixels, so no camera takes part here.
    ScreenRect OnScreen(const UiRect& rect) {
        const UiArea area = rect.LocalArea();
        const Matrix4x4 toScreen = rect.Object().LocalToWorld();
        ScreenRect r;
        // All four corners count: on a square turned by 45 degrees, min and max alone would land
        // on one vertical line and give a box without width.
        for (const Vector2 corner :
             {area.min, area.max, Vector2{area.min.x, area.max.y}, Vector2{area.max.x, area.min.y}}) {
            const Vector3 p = toScreen.MultiplyPoint3x4({corner.x, corner.y, 0});
            r.Take({p.x, p.y});
        }
        return r;
    }
    // A tile reaches one unit to each side of its position. The box around its four projected
    // corners can be larger than the tile's drawn outline, so the check errs on the strict side.
    ScreenRect OnScreen(const Tile& tile) {
        ScreenRect r;
        const Vector3 at = tile.Object().Position();
        for (const float dx : {-1.0f, 1.0f})
            for (const float dz : {-1.0f, 1.0f}) r.Take(ScreenPointOf(at + Vector3{dx, 0, dz}));
        return r;
    }
};

TEST_F(FarmHudLayoutTest, NoButtonCoversTheLandOnAnyShapeOfScreen) {
    struct Case {
        float width, height;
        hud_layout::ScreenShape shape;
    };
    // The two portrait sizes share one ratio and differ in scale. The last two are both wider than
    // tall, yet 1024 x 768 (1.33) must be told apart from 1920 x 1080 (1.78).
    const Case cases[] = {{540, 960, hud_layout::ScreenShape::Portrait},
                          {1080, 1920, hud_layout::ScreenShape::Portrait},
                          {1920, 1080, hud_layout::ScreenShape::Landscape},
                          {1024, 768, hud_layout::ScreenShape::Tablet}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The same farm is resized in place, so this also covers a layout that has to change while
        // running. The frames after it let the layout react before anything is measured.
        scene().Screen() = {c.width, c.height, 160};
        RunFrames(2);
        const std::vector<HudLayout*> layouts = All<HudLayout>();
        ASSERT_EQ(layouts.size(), 1u);
        EXPECT_EQ(layouts[0]->Shape(), c.shape);
        const UiRect* spawn = farm().hud.spawnButton->Object().GetComponent<UiRect>();
        const UiRect* shop = farm().hud.shopButton->Object().GetComponent<UiRect>();
        for (const Tile* tile : farm().land.tiles) {
            // Locked land may lie under a button; only land the player owns has to stay clear.
            if (!tile->isUnlocked) continue;
            EXPECT_FALSE(OnScreen(*spawn).Overlaps(OnScreen(*tile)))
                << "the spawn button over " << tile->Object().Name();
            EXPECT_FALSE(OnScreen(*shop).Overlaps(OnScreen(*tile))) << "the shop button over " << tile->Object().Name();
        }
    }
}

// A counter's picture and its number do not touch: the number starts 0.3 em of its font or
// more after the picture ends, on every shape of screen.
TEST_F(FarmHudLayoutTest, CounterIconsKeepAMarginBeforeTheirNumbers) {
    Build();
    const InGameUiManager& hud = *farm().hud.manager;
    const UiRect* animalIcon = nullptr;
    for (UiImage* image : All<UiImage>())
        if (image->Object().Name() == "Animal Icon") animalIcon = image->Rect();
    ASSERT_NE(animalIcon, nullptr);
    struct Pair {
        const char* name;
        const UiRect* icon;
        const UiText* number;
    };
    // These pointers are taken once and stay good through the loop, which resizes the screen but
    // never rebuilds the farm.
    const Pair pairs[] = {{"wood", hud.woodIcon.Get(), hud.woodTest.Get()},
                          {"animals", animalIcon, hud.animalCountText.Get()}};
    for (const Vector2 screen : {Vector2{540, 960}, Vector2{1920, 1080}, Vector2{1024, 768}}) {
        scene().Screen() = {screen.x, screen.y, 160};
        RunFrames(2);
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(testing::Message() << pair.name << " at " << screen.x << " x " << screen.y);
            ASSERT_NE(pair.icon, nullptr);
            ASSERT_NE(pair.number, nullptr);
            ASSERT_EQ(pair.number->align, TextAlign::Left) << "the number starts at its rectangle's left edge";
            const ScreenRect icon = OnScreen(*pair.icon), number = OnScreen(*pair.number->Rect());
            // The font size is in the rectangle's local units, so it is scaled by drawn height
            // over local height. A 40 unit font in a rectangle 50 units high, drawn 25 px high,
            // gives an em of 20 px and a gap of at least 6 px.
            const float em =
                pair.number->fontSize * (number.high.y - number.low.y) / pair.number->Rect()->LocalArea().Size().y;
            EXPECT_GE(number.low.x - icon.high.x, 0.3f * em);
        }
    }
}

}  // namespace
}  // namespace mf::test
