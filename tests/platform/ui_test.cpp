/*
 * The UI is tested here without drawing anything: scenes with canvases, rects, images, masks and
 * buttons are built in memory, then asked where things lie and what a touch at a point would hit.
 * Layout tests change the screen or a rect and read areas back in pixels, calling Refresh because
 * they run no frames. Touch tests queue fingers, step the scene and look at the recorded clicks. A
 * seeded random test alters a large HUD step by step and compares the hit answers of UiSystem with
 * a plain walk of the whole tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/random.h"
#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"

namespace mf {
namespace {

// Compares the axes separately, so a failure names the one that is off. Callers widen the
// tolerance for pixel values that come out of a square root.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(UiCanvas, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        float width, height, matchHeight, factor;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1},   // the reference screen
        {540, 960, 0.5f, 0.5f},  // same shape, half the pixels
        {1080, 960, 1, 0.5f},    // follows the height only
        {1080, 960, 0, 1},       // follows the width only
        {2160, 960, 0.5f, 1},    // geometric blend of 2 and 0.5
        {0, 960, 0.5f, 1},       // a window with no size yet
    };
    Scene scene;
    UiCanvas& canvas = scene.CreateObject("hud").AddComponent<UiCanvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.matchHeight);
        canvas.matchHeight = c.matchHeight;
        // The factor is the width ratio to the power 1 - match times the height ratio to the power
        // match, against 1080 x 1920. For 2160 x 960 at 0.5 that is sqrt(2 * 0.5) = 1. A missing
        // width gives 1 instead of a zero scale.
        EXPECT_NEAR(canvas.ScaleFactorFor(c.width, c.height), c.factor, 1e-5);
    }
}

// A canvas over a 540 x 960 screen laid out at 1080 x 1920, so one canvas unit is half a pixel.
class UiLayoutTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas is added, because some tests read the scale without
    // calling Refresh first.
    UiLayoutTest() {
        scene.Screen() = {540, 960, 160};
        root = &scene.CreateObject("hud");
        canvas = &root->AddComponent<UiCanvas>();
    }
    // Without a parent the rect hangs directly under the canvas, so its anchors refer to the whole
    // screen.
    UiRect& AddRect(const char* name, SceneObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? parent : root).AddComponent<UiRect>();
    }
    // No frame runs in these tests, so the canvas has to be told to place itself again after the
    // size changes.
    void Resize(float width, float height) {
        scene.Screen().width = width;
        scene.Screen().height = height;
        canvas->Refresh();
    }
    Scene scene;
    SceneObject* root = nullptr;
    UiCanvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, CanvasCoversTheScreenAtItsScale) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    ExpectNear(canvas->Size(), {1080, 1920});
    const UiArea area = canvas->ScreenArea();
    ExpectNear(area.min, {0, 0});
    ExpectNear(area.max, {540, 960});
    // Canvas coordinates have their origin in the middle: half of 1080 x 1920 is (540, 960), which
    // is the top-right corner of the screen, and the screen's centre maps to zero.
    ExpectNear(canvas->CanvasToScreen({540, 960}), {540, 960});
    ExpectNear(canvas->ScreenToCanvas({270, 480}), {0, 0});
}

TEST_F(UiLayoutTest, AnchorsPlaceElementsOnTheScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 screenMin, screenMax;
    };
    // Expected pixels are canvas units times 0.5. The bottom bar is 1080 - 40 = 1040 units wide,
    // so 520 pixels from x 10 to 530; it starts 10 units up, at y 5, and its 160 units of height
    // end at y 85.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100}, {430, 890}, {530, 940}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 160}, {10, 5}, {530, 85}},
        {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRect& rect = AddRect(c.name);
        rect.Place(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        ExpectNear(rect.AnchoredPosition(), c.anchored);
        const UiArea area = rect.ScreenArea();
        ExpectNear(area.min, c.screenMin);
        ExpectNear(area.max, c.screenMax);
        // An element's screen position is its pivot, not its corner or middle: the lower corner
        // plus the size times the pivot on each axis.
        const Vector3 pivot = rect.ScreenPosition();
        ExpectNear({pivot.x, pivot.y}, c.screenMin + Vector2((c.screenMax - c.screenMin).x * c.pivot.x,
                                                             (c.screenMax - c.screenMin).y * c.pivot.y));
    }
}

TEST_F(UiLayoutTest, ElementsKeepTheirAnchorsWhenTheScreenChanges) {
    UiRect& corner = AddRect("corner");
    corner.Place({1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100});
    UiRect& bar = AddRect("bar");
    bar.Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    UiRect& onBar = AddRect("on bar", &bar.Object());
    onBar.Place({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100});

    // The width ratio becomes 1 and the height ratio 0.75, so the scale is about 0.866 and differs
    // from both ratios.
    Resize(1080, 1440);  // wider: factor sqrt(1 * 0.75)
    const float f = canvas->ScaleFactor();
    EXPECT_NEAR(f, std::sqrt(0.75f), 1e-5);
    const UiArea cornerArea = corner.ScreenArea();
    ExpectNear(cornerArea.max, {1080 - 20 * f, 1440 - 40 * f}, 1e-2f);
    ExpectNear(corner.AnchoredPosition(), {-20, -40});
    // The bar stretches over the full width, so its size in units is the screen width divided by
    // the scale, while its height stays 200.
    ExpectNear(bar.Size(), {1080 / f, 200}, 1e-2f);
    ExpectNear(onBar.ScreenArea().max, {1080 - 10 * f, 150 * f}, 1e-2f);  // half the bar plus half its own height
    ExpectNear(onBar.AnchoredPosition(), {-10, 0});
}

// A canvas found in place stays put cheaply until something it was placed from changes; each such
// change, made after it has settled, must still put it back over the screen.
TEST_F(UiLayoutTest, ASettledCanvasIsPlacedAgainAfterEveryKindOfChange) {
    UiRect& corner = AddRect("corner");
    corner.Place({1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100});
    struct Case {
        const char* name;
        // The cases hold plain function pointers, so the lambdas capture nothing and receive the
        // canvas and scene as arguments.
        void (*change)(UiCanvas&, Scene&);
        float expectedScale;
    };
    const Case cases[] = {
        {"moved away",
         [](UiCanvas& c, Scene&) {
             // Something else moving the canvas object must not stick: Refresh puts it back at the
             // screen's centre, here (270, 480).
             c.Object().SetPosition({5, 7, 0});
         },
         0.5f},
        {"scaled",
         [](UiCanvas& c, Scene&) {
             c.Object().SetLocalScale({2, 2, 2});
         },
         0.5f},
        {"a taller screen", [](UiCanvas&, Scene& s) { s.Screen().height = 1920; }, std::sqrt(0.5f)},
        {"another reference",
         [](UiCanvas& c, Scene&) {
             // With the reference equal to the screen, both ratios are 1, and so is the scale.
             c.referenceResolution = {540, 960};
         },
         1},
        {"following the width", [](UiCanvas& c, Scene&) { c.matchHeight = 0; }, 0.5f},
        {"in pixels", [](UiCanvas& c, Scene&) { c.measuresInPixels = true; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything an earlier case may have changed is reset first, so that each case differs
        // from the settled state in one thing only.
        scene.Screen() = {540, 960, 160};
        canvas->referenceResolution = {1080, 1920};
        canvas->matchHeight = 0.5f;
        canvas->measuresInPixels = false;
        canvas->Refresh();
        canvas->Refresh();  // found in place: settled
        c.change(*canvas, scene);
        canvas->Refresh();
        const ScreenInfo& screen = scene.Screen();
        EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-5);
        // Position and scale are compared exactly, because a canvas that skipped its update would
        // keep a value that was disturbed or is out of date.
        EXPECT_EQ(root->Position(), Vector3(screen.width * 0.5f, screen.height * 0.5f, 0));
        EXPECT_EQ(root->LocalScale(), Vector3::One() * canvas->ScaleFactor());
        // The corner is given in units from the top right, so on the 540 x 960 screen at scale 0.5
        // it lands 10 and 20 pixels in. This shows that children follow the canvas too.
        ExpectNear(corner.ScreenArea().max, {screen.width - 20 * c.expectedScale, screen.height - 40 * c.expectedScale},
                   1e-2f);
    }
}

TEST_F(UiLayoutTest, ChangingPivotAnchorsOrSizeKeepsAnchoredPositions) {
    UiRect& panel = AddRect("panel");
    panel.Place({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    UiRect& child = AddRect("child", &panel.Object());
    child.Place({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});

    // The pivot moves from the corner to the middle while the anchored position is kept, so the
    // panel itself shifts by half its size. The child hangs on the panel's corner and has to move
    // along.
    panel.SetPivot({0.5f, 0.5f});
    ExpectNear(panel.AnchoredPosition(), {100, 100});
    ExpectNear(child.AnchoredPosition(), {-10, -10});
    panel.SetSizeDelta({600, 200});
    ExpectNear(child.AnchoredPosition(), {-10, -10});
    // The child's top-right corner sits 10 units in from the panel's.
    ExpectNear(child.ScreenArea().max, panel.ScreenArea().max - Vector2(5, 5));
    panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ExpectNear(panel.AnchoredPosition(), {100, 100});
    // The anchors are now at the screen's centre, so 100 units of offset are 50 pixels from (270,
    // 480).
    ExpectNear(Vector2(panel.ScreenPosition()), {270 + 50, 480 + 50});
    // Unlike SetSizeDelta, this gives the final size. The anchors coincide here, so the two would
    // agree.
    panel.SetSize({300, 300});
    ExpectNear(panel.Size(), {300, 300});
    ExpectNear(child.ScreenArea().max, panel.ScreenArea().max - Vector2(5, 5));
}

TEST_F(UiLayoutTest, ContainsFollowsScaleAndRotation) {
    UiRect& rect = AddRect("box");
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});  // 100 x 50 pixels at the centre
    SceneObject& o = rect.Object();
    const Vector2 centre{270, 480};
    struct Case {
        const char* name;
        Vector3 scale;
        float degrees;
        Vector2 offset;
        bool inside;
    };
    // The half size is 50 x 25 pixels. Doubled it is 100 x 50, which takes in (95, 45); turned by
    // 90 degrees it is 25 x 50, so (20, 45) is inside and (45, 20) is not. Flattened to no height,
    // the rect holds no point, not even its own centre.
    const Case cases[] = {
        {"plain, inside", {1, 1, 1}, 0, {45, 20}, true},
        {"plain, outside", {1, 1, 1}, 0, {55, 0}, false},
        {"grown", {2, 2, 1}, 0, {95, 45}, true},
        {"mirrored like the hand", {-1, 1, 1}, 0, {45, 20}, true},
        {"turned a quarter", {1, 1, 1}, 90, {20, 45}, true},
        {"turned a quarter, outside", {1, 1, 1}, 90, {45, 20}, false},
        {"squashed flat", {1, 0, 1}, 0, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scale and rotation are both set in each case, so nothing carries over from the one
        // before.
        o.SetLocalScale(c.scale);
        o.SetLocalEulerAngles({0, 0, c.degrees});
        EXPECT_EQ(rect.ContainsScreenPoint(centre + c.offset), c.inside);
    }
}

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
    Scene scene;
    UiImage& image = scene.CreateObject("fill").AddComponent<UiImage>();
    // Each pair is the amount given and the amount kept. NaN fails every comparison, so an
    // ordinary clamp would let it through; it has to end up as 0.
    const float amounts[][2] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const auto& [given, kept] : amounts) {
        image.SetFillAmount(given);
        EXPECT_FLOAT_EQ(image.FillAmount(), kept) << given;
    }
}

TEST(UiImage, LinearFillsShowTheFilledPartFromTheirOrigin) {
    Scene scene;
    UiImage& image = scene.CreateObject("fill").AddComponent<UiImage>();
    // A quarter of the 100 x 40 area is 25 wide or 10 high, measured from the edge that the origin
    // names.
    image.SetFillAmount(0.25f);
    const UiArea whole{{0, 0}, {100, 40}};
    struct Case {
        UiFillMethod method;
        UiFillOrigin origin;
        UiArea shown;
    };
    const Case cases[] = {
        {UiFillMethod::None, UiFillOrigin::Left, whole},
        {UiFillMethod::Horizontal, UiFillOrigin::Left, {{0, 0}, {25, 40}}},
        {UiFillMethod::Horizontal, UiFillOrigin::Right, {{75, 0}, {100, 40}}},
        {UiFillMethod::Vertical, UiFillOrigin::Bottom, {{0, 0}, {100, 10}}},
        {UiFillMethod::Vertical, UiFillOrigin::Top, {{0, 30}, {100, 40}}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        const UiArea shown = image.FilledArea(whole);
        ExpectNear(shown.min, c.shown.min);
        ExpectNear(shown.max, c.shown.max);
    }
    image.fillMethod = UiFillMethod::Radial;
    image.fillOrigin = UiFillOrigin::Top;
    // From the top the fill starts at 90 degrees, and a quarter of a full turn is a sweep of 90,
    // negative with the image's default direction.
    EXPECT_FLOAT_EQ(image.RadialStartDegrees(), 90);
    EXPECT_FLOAT_EQ(image.RadialSweepDegrees(), -90);
}

// The second argument says whether the point lies inside the masks above the element. The hit
// tests use the same rule, so a change here alters which elements take touches.
TEST(StencilPasses, EqualShowsInsideTheMasksAndNotEqualOutside) {
    EXPECT_TRUE(StencilPasses(StencilCompare::Equal, true));
    EXPECT_FALSE(StencilPasses(StencilCompare::Equal, false));
    EXPECT_FALSE(StencilPasses(StencilCompare::NotEqual, true));
    EXPECT_TRUE(StencilPasses(StencilCompare::NotEqual, false));
    EXPECT_TRUE(StencilPasses(StencilCompare::Always, false));
    EXPECT_FALSE(StencilPasses(StencilCompare::Never, true));
    // The number behind the enumerator is pinned as well, so adding or reordering values cannot
    // shift it unnoticed.
    EXPECT_EQ(static_cast<int>(StencilCompare::NotEqual), 6);
}

// A 540 x 960 screen, canvas at scale 1, with the UI system and fingers.
class UiTouchTest : public ::testing::Test {
protected:
    UiTouchTest() {
        scene.Screen() = {540, 960, 160};
        root = &scene.CreateObject("hud");
        root->AddComponent<UiCanvas>(Vector2{540, 960});
    }
    // An image at (x, y) from the bottom-left corner, w x h pixels.
    UiImage& AddImage(const char* name, UiArea at, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : root);
        // Anchored at the parent's bottom-left corner, which is on the screen's for the canvas.
        const Vector2 corner = parent ? parent->GetComponent<UiRect>()->ScreenArea().min : Vector2{};
        o.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, at.min - corner, at.Size());
        return o.AddComponent<UiImage>();
    }
    UiButton& AddButton(const char* name, UiArea at) {
        UiImage& image = AddImage(name, at);
        UiButton& button = image.Object().AddComponent<UiButton>();
        // The handler keeps the name pointer, not a copy, so the name must outlive the button. The
        // tests pass string literals.
        button.OnClick.Add(this, [this, name] { clicks.push_back(name); });
        return button;
    }
    // Press and lift go in separate frames, so the button is really held for one frame before the
    // click is decided.
    void Tap(Vector2 at) {
        touch.Press(0, at);
        scene.Frame(0.02f);
        touch.Release(0);
        scene.Frame(0.02f);
    }
    // The move gets a frame of its own, so the finger has reached its end point before the lift is
    // queued.
    void Drag(Vector2 from, Vector2 to) {
        touch.Press(0, from);
        scene.Frame(0.02f);
        touch.MoveTo(0, to);
        scene.Frame(0.02f);
        touch.Release(0);
        scene.Frame(0.02f);
    }
    Scene scene;
    UiSystem ui{scene};
    TouchInput touch{scene};
    SceneObject* root = nullptr;
    std::vector<std::string> clicks;
};

// A hidden panel is passed over whole: nothing in it is hit, and what comes after it in drawing
// order (a sibling over it, the next panel, a later element of its parent) is hit as before.
TEST_F(UiTouchTest, AHiddenPanelHidesWhatIsInItAndNothingElse) {
    // The drawing order is outer, panel, row, row icon, after, next and its row. Most of them
    // overlap, so the answer depends on which ones are skipped.
    const UiArea all{{0, 0}, {200, 200}};
    UiImage& outer = AddImage("outer", all);
    UiImage& panel = AddImage("panel", all, &outer.Object());
    AddImage("row", all, &panel.Object());
    AddImage("row icon", all, &panel.Object());
    UiImage& after = AddImage("after the panel", {{0, 0}, {100, 100}}, &outer.Object());
    UiImage& next = AddImage("next panel", {{100, 100}, {200, 200}});
    AddImage("next panel's row", {{150, 150}, {200, 200}}, &next.Object());

    panel.Object().SetActive(false);
    // "after" covers (50, 50). At (150, 50) neither it nor "next" reaches, so with the panel
    // hidden only the outer image is left.
    EXPECT_EQ(ui.TopTargetAt({50, 50}), &after);
    EXPECT_EQ(ui.TopTargetAt({150, 50}), &outer) << "under the hidden panel";
    EXPECT_EQ(ui.TopTargetAt({120, 120}), &next);
    EXPECT_EQ(ui.TopTargetAt({170, 170})->Object().Name(), "next panel's row");
    // Hiding "next" takes its row along, so (170, 170) also falls through to the outer image.
    after.Object().SetActive(false);
    next.Object().SetActive(false);
    EXPECT_EQ(ui.TopTargetAt({50, 50}), &outer);
    EXPECT_EQ(ui.TopTargetAt({170, 170}), &outer);
    // The panel comes back with both of its children. The icon is the later one and wins over the
    // row of the same size, while "after" is still hidden.
    panel.Object().SetActive(true);
    EXPECT_EQ(ui.TopTargetAt({50, 50})->Object().Name(), "row icon");
}

TEST_F(UiTouchTest, OnlyElementsThatTakeTouchesAreHit) {
    UiImage& target = AddImage("target", {{0, 0}, {100, 100}});
    AddImage("decoration", {{200, 0}, {300, 100}}).raycastTarget = false;
    UiText& label = scene.CreateObject("label", root).AddComponent<UiText>("<sprite=0>5");
    // The rect is added after the text, so the hit at the end also shows that the order in which
    // the two components are added does not matter.
    label.Object().AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, {400, 0}, {100, 100});
    UiImage& hidden = AddImage("hidden", {{0, 200}, {100, 300}});
    hidden.Object().SetActive(false);
    UiImage& disabled = AddImage("disabled", {{200, 200}, {300, 300}});
    disabled.SetEnabled(false);

    EXPECT_EQ(ui.TopTargetAt({50, 50}), &target);
    EXPECT_FALSE(ui.IsOverUi({250, 50})) << "not a touch target";
    EXPECT_FALSE(ui.IsOverUi({450, 50})) << "labels let touches through by default";
    EXPECT_FALSE(ui.IsOverUi({50, 250})) << "inactive";
    EXPECT_FALSE(ui.IsOverUi({250, 250})) << "disabled";
    EXPECT_FALSE(ui.IsOverUi({150, 50}));
    // Set directly on the component, and the next lookup has to notice it without a frame in
    // between.
    label.raycastTarget = true;
    EXPECT_TRUE(ui.IsOverUi({450, 50}));
}

TEST_F(UiTouchTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    UiImage& under = AddImage("under", {{0, 0}, {200, 200}});
    UiImage& over = AddImage("over", {{100, 100}, {300, 300}});
    EXPECT_EQ(ui.TopTargetAt({150, 150}), &over);
    EXPECT_EQ(ui.TopTargetAt({50, 50}), &under);

    SceneObject& popupRoot = scene.CreateObject("popup");
    UiCanvas& popup = popupRoot.AddComponent<UiCanvas>(Vector2{540, 960});
    popup.sortOrder = 5;
    SceneObject& panel = scene.CreateObject("panel", &popupRoot);
    // The popup's panel is 60 x 60 at the corner, so it covers (50, 50) but leaves (150, 150)
    // alone.
    panel.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, {0, 0}, {60, 60});
    UiImage& front = panel.AddComponent<UiImage>();
    // The first canvas also gets an order above zero, so the popup wins by comparison, 5 against
    // 1, and not just by having any order set.
    root->GetComponent<UiCanvas>()->sortOrder = 1;
    EXPECT_EQ(ui.TopTargetAt({50, 50}), &front) << "created before or after, the higher order wins";
    popupRoot.SetActive(false);
    EXPECT_EQ(ui.TopTargetAt({50, 50}), &under);
}

TEST_F(UiTouchTest, MasksLimitTouchesLikeTheyLimitDrawing) {
    // A hole (the mask) with a full-screen dimming child that cuts itself out around the hole, and
    // a badge inside the hole that shows only within it.
    UiImage& hole = AddImage("hole", {{100, 100}, {200, 200}});
    // The mask's own image takes no touches; otherwise it would catch those inside the hole.
    hole.raycastTarget = false;
    hole.Object().AddComponent<UiMask>();
    // The area starts at (0, 0), so relative to the hole its offset is (-100, -100), which brings
    // the child back to the screen's corner.
    UiImage& dimming = AddImage("dimming", {{0, 0}, {540, 960}}, &hole.Object());
    dimming.stencilOverride = StencilCompare::NotEqual;
    UiImage& badge = AddImage("badge", {{150, 150}, {250, 250}}, &hole.Object());

    EXPECT_EQ(ui.TopTargetAt({50, 50}), &dimming) << "the dimming stops touches outside the hole";
    // This point is in the hole, where the dimming does not show, and left of the badge, which
    // starts at 150.
    EXPECT_EQ(ui.TopTargetAt({120, 120}), nullptr) << "the hole lets touches through to the farm";
    EXPECT_EQ(ui.TopTargetAt({170, 170}), &badge);
    EXPECT_EQ(ui.TopTargetAt({220, 220}), &dimming) << "the badge is cut off outside the hole";
    // With the mask off, every point counts as inside the masks. The badge is then whole, and the
    // dimming, which shows only outside them, shows nowhere.
    hole.Object().GetComponent<UiMask>()->SetEnabled(false);
    EXPECT_EQ(ui.TopTargetAt({220, 220}), &badge);
    EXPECT_EQ(ui.TopTargetAt({50, 50}), nullptr) << "without a mask a cut-out shows nowhere";
}

TEST_F(UiTouchTest, ATapClicksTheButtonOnce) {
    AddButton("spawn", {{0, 0}, {100, 100}});
    AddButton("shop", {{200, 0}, {300, 100}});
    Tap({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"spawn"});
    // A tap beside both buttons must neither click nor leave a press behind that disturbs the next
    // tap.
    Tap({400, 400});
    Tap({250, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"spawn", "shop"}));
}

TEST_F(UiTouchTest, AClickNeedsTheLiftOnTheSameButton) {
    UiButton& spawn = AddButton("spawn", {{0, 0}, {100, 100}});
    AddButton("shop", {{200, 0}, {300, 100}});
    Drag({50, 50}, {80, 90});
    EXPECT_EQ(clicks, std::vector<std::string>{"spawn"}) << "moving within the button still clicks";
    clicks.clear();
    // Three ways to miss: leaving the button, sliding onto it from outside, and going from one
    // button to another. The last must click neither of them.
    Drag({50, 50}, {400, 400});
    Drag({400, 400}, {50, 50});
    Drag({50, 50}, {250, 50});
    EXPECT_TRUE(clicks.empty());

    touch.Press(0, {50, 50});
    scene.Frame(0.02f);
    // The pressed state and its tint come with the press, before it is known whether the lift will
    // click.
    EXPECT_TRUE(spawn.IsPressed());
    EXPECT_EQ(spawn.CurrentTint(), spawn.pressedTint);
    touch.Release(0);
    scene.Frame(0.02f);
    EXPECT_FALSE(spawn.IsPressed());
}

TEST_F(UiTouchTest, AButtonThatIsNotInteractableNeverClicksButStillStopsTouches) {
    UiButton& buy = AddButton("buy", {{0, 0}, {100, 100}});
    buy.interactable = false;
    touch.Press(0, {50, 50});
    scene.Frame(0.02f);
    // The button is still a touch target, so the game can tell that this finger belongs to the UI
    // and not to the world behind it.
    EXPECT_TRUE(touch.FindFinger(0)->startedOverUi);
    touch.Release(0);
    scene.Frame(0.02f);
    EXPECT_TRUE(clicks.empty());
    // Clicking from code obeys the same switch, and the return value reports that nothing
    // happened.
    EXPECT_FALSE(buy.Click());

    // Turned off while held, or on while held: either way this press does not click.
    buy.interactable = true;
    touch.Press(0, {50, 50});
    scene.Frame(0.02f);
    // The press began while the button was interactable, so the state at the lift has to be looked
    // at as well.
    buy.interactable = false;
    touch.Release(0);
    scene.Frame(0.02f);
    buy.interactable = false;
    touch.Press(0, {50, 50});
    scene.Frame(0.02f);
    // The reverse order: the press was refused at the start, and switching the button on later
    // does not revive it.
    buy.interactable = true;
    touch.Release(0);
    scene.Frame(0.02f);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(buy.CurrentTint(), buy.normalTint);
}

TEST_F(UiTouchTest, ATapOnALabelOverAButtonClicksTheButton) {
    UiButton& spawn = AddButton("spawn", {{0, 0}, {200, 100}});
    SceneObject& label = scene.CreateObject("countdown", &spawn.Object());
    // Anchors from 0 to 1 with no size delta make the label fill the button, so it is the topmost
    // target wherever the button is touched. The click has to find the button through the label's
    // parent.
    label.AddComponent<UiRect>().Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label.AddComponent<UiText>("5").raycastTarget = true;
    Tap({100, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"spawn"});
}

TEST_F(UiTouchTest, AButtonThatDestroysItselfOnClickIsSafe) {
    UiButton& close = AddButton("close", {{0, 0}, {100, 100}});
    // This handler runs after the one from AddButton, so the name is recorded first. The button is
    // then destroyed while its own click event is still being raised.
    close.OnClick.Add(&scene, [this, &close] { scene.Destroy(&close.Object()); });
    Tap({50, 50});
    // Nothing is left at this point, so the second tap adds no click.
    Tap({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"close"});

    // Destroyed while held down: the lift clicks nothing.
    UiButton& other = AddButton("other", {{0, 0}, {100, 100}});
    touch.Press(0, {50, 50});
    scene.Frame(0.02f);
    // The finger still holds this button when it goes away, so a press must not be followed
    // blindly at the lift.
    scene.Destroy(&other.Object());
    touch.Release(0);
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, std::vector<std::string>{"close"});
}

TEST_F(UiTouchTest, TwoFingersClickTwoButtons) {
    AddButton("left", {{0, 0}, {100, 100}});
    AddButton("right", {{200, 0}, {300, 100}});
    touch.Press(0, {50, 50});
    touch.Press(1, {250, 50});
    scene.Frame(0.02f);
    // Each finger keeps its own pressed button, so they may lift in any order. Finger 1 goes
    // first, hence "right" before "left".
    touch.Release(1);
    scene.Frame(0.02f);
    touch.Release(0);
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

// The hit test the HUD must agree with: the whole tree walked for every point, in drawing order,
// the last element hit on top.
void WalkForTop(const SceneObject& object, Vector2 point, bool insideEveryMask, UiGraphic*& top) {
    // Returning here leaves out the whole subtree, because children of an inactive object are not
    // active either.
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    // Kept apart from the parameter, because a mask limits its children and not the graphics on
    // its own object; those are tested against the masks further up.
    bool insideBelow = insideEveryMask;
    if (rect) {
        // An object can carry more than one graphic. Each match overwrites the last, so the later
        // component counts as the one on top.
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get());
                graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
                StencilPasses(graphic->Stencil(), insideEveryMask) && rect->ContainsScreenPoint(point))
                top = graphic;
        // Masks add up on the way down: a point must lie within each active one to count as
        // inside. A disabled mask changes nothing for its children.
        if (const UiMask* mask = object.GetComponent<UiMask>(); mask && mask->IsActiveAndEnabled())
            insideBelow = insideBelow && rect->ContainsScreenPoint(point);
    }
    // Children come after their parent and in sibling order, which is the drawing order. An object
    // without a rect still passes the walk on.
    for (const SceneObject* child : object.Children()) WalkForTop(*child, point, insideBelow, top);
}

UiGraphic* TopByWalkingEverything(UiSystem& ui, Vector2 point) {
    UiGraphic* top = nullptr;
    // The last hit wins, so this depends on Canvases() listing them from the bottom one to the top
    // one.
    for (const UiCanvas* canvas : ui.Canvases())
        if (canvas->IsActiveAndEnabled()) WalkForTop(canvas->Object(), point, true, top);
    return top;
}

// A seeded HUD of nested, overlapping, masked, rotated and scaled elements on two canvases, changed
// in every way a game changes its HUD between touches; after each change the kept answer must be the
// full walk's at every point asked.
class UiHitTestAgreementTest : public ::testing::Test {
protected:
    UiHitTestAgreementTest() {
        scene.Screen() = {540, 960, 160};
        for (int i = 0; i < 2; ++i) {
            // The roots go into the node list as well, so elements can be hung directly under a
            // canvas.
            SceneObject& root = scene.CreateObject(i == 0 ? "hud" : "popup");
            canvases.push_back(&root.AddComponent<UiCanvas>(Vector2{540, 960}));
            nodes.push_back(&root);
        }
        // Each element is placed under a random node that already exists, earlier elements
        // included, which makes the tree grow several levels deep.
        for (int i = 0; i < 60; ++i) AddElement();
        scene.Frame(0.02f);
    }
    // Range leaves out its upper bound for integers, so the result is always a valid index. The
    // list is never empty, because the canvases are not destroyed.
    SceneObject& Pick() { return *nodes[static_cast<size_t>(rng.Range(0, static_cast<int>(nodes.size())))]; }
    // Not a canvas: those stay the roots.
    SceneObject* PickElement() {
        SceneObject& o = Pick();
        return o.GetComponent<UiCanvas>() ? nullptr : &o;
    }
    void AddElement() {
        SceneObject& o = scene.CreateObject("element", &Pick());
        const float anchors[] = {0, 0.5f, 1};
        const Vector2 low{anchors[rng.Range(0, 3)], anchors[rng.Range(0, 3)]};
        // The upper x anchor is raised to the lower one if it was drawn smaller, so they never
        // cross: 0.5 followed by 0 gives 0.5 for both. The y anchors are equal, so elements
        // stretch only sideways.
        o.AddComponent<UiRect>().Place(low, {std::max(low.x, anchors[rng.Range(0, 3)]), low.y},
                                       {rng.Value(), rng.Value()},
                                       {rng.Range(-150.0f, 150.0f), rng.Range(-300.0f, 300.0f)},
                                       {rng.Range(20.0f, 400.0f), rng.Range(20.0f, 400.0f)});
        // Kinds 0 and 2 are plain images, 1 adds a touchable text to the image on the same object,
        // 3 is only a label, 4 a mask and 5 a cut-out.
        const int kind = rng.Range(0, 6);
        if (kind <= 2) o.AddComponent<UiImage>();
        if (kind == 1) o.AddComponent<UiText>("7").raycastTarget = true;
        if (kind == 3) o.AddComponent<UiText>("label");
        if (kind == 4) {
            // About half of the masks take touches themselves, so both a mask that blocks and one
            // that lets through occur.
            o.AddComponent<UiImage>().raycastTarget = rng.Range(0, 2) == 0;
            o.AddComponent<UiMask>();
        }
        if (kind == 5) o.AddComponent<UiImage>().stencilOverride = StencilCompare::NotEqual;
        nodes.push_back(&o);
    }
    UiGraphic* AnyGraphic(SceneObject& o) { return o.GetComponent<UiGraphic>(); }
    void Change() {
        // Null when a canvas was picked. Most cases then do nothing, and the step merely asks the
        // same HUD again at other points.
        SceneObject* o = PickElement();
        switch (rng.Range(0, 15)) {
            case 0:
                if (o) o->SetLocalPosition({rng.Range(-300.0f, 300.0f), rng.Range(-500.0f, 500.0f), 0});
                break;
            case 1:
                // The x scale can come close to zero, so nearly flat elements are part of the mix.
                if (o) o->SetLocalScale(Vector3(rng.Range(0.0f, 2.0f), rng.Range(0.5f, 2.0f), 1));
                break;
            case 2:
                if (o) o->SetLocalEulerAngles({0, 0, rng.Range(-180.0f, 180.0f)});
                break;
            case 3:
                // With equal anchors the delta is the size itself, so the lower end of the range
                // also yields negative sizes.
                if (o) o->GetComponent<UiRect>()->SetSizeDelta({rng.Range(-50.0f, 300.0f), rng.Range(-50.0f, 300.0f)});
                break;
            case 4:
                if (o) o->GetComponent<UiRect>()->SetPivot({rng.Value(), rng.Value()});
                break;
            case 5:
                if (o) o->SetActive(rng.Range(0, 3) > 0);  // mostly shown, so there is much to hit
                break;
            case 6:
                if (UiGraphic* g = o ? AnyGraphic(*o) : nullptr) g->SetEnabled(!g->IsEnabled());
                break;
            case 7:
                if (UiGraphic* g = o ? AnyGraphic(*o) : nullptr) g->raycastTarget = !g->raycastTarget;
                break;
            case 8:
                // 1000 is more children than can exist here, 60 at first plus at most one per
                // step, so it asks for the last place.
                if (o) o->SetSiblingIndex(rng.Range(0, 2) == 0 ? 0 : 1000);
                break;
            case 9:
                // An object must not be put under itself or under one of its own descendants, as
                // that would close the tree into a loop.
                if (SceneObject& to = Pick(); o && &to != o && !to.IsChildOf(o))
                    o->SetParent(&to, rng.Range(0, 2) == 0);
                break;
            case 10:
                AddElement();
                break;
            case 11:
                if (o) {
                    scene.Destroy(o);
                    // Destroying an object takes its descendants along, so the list is cleared of
                    // all that are marked. This must come before the frame below, which frees them
                    // and would leave the pointers dangling.
                    std::erase_if(nodes, [](const SceneObject* n) { return n->IsDestroyed(); });
                    if (rng.Range(0, 2) == 0) scene.Frame(0.02f);  // freed, and maybe built anew where it was
                }
                break;
            case 12:
                // Orders run from -1 to 1, so the canvases swap places and sometimes tie.
                canvases[static_cast<size_t>(rng.Range(0, 2))]->sortOrder = rng.Range(-1, 2);
                break;
            case 13:
                if (UiMask* mask = o ? o->GetComponent<UiMask>() : nullptr) mask->SetEnabled(!mask->IsEnabled());
                break;
            case 14:
                // No frame or Refresh follows, so the next lookup has to notice the new width
                // itself. The points asked stay within 540, which both widths cover.
                scene.Screen().width = rng.Range(0, 2) == 0 ? 540.0f : 720.0f;
                break;
        }
    }
    void ExpectAgreementAtManyPoints(int step) {
        for (int i = 0; i < 40; ++i) {
            const Vector2 point{rng.Range(0.0f, 540.0f), rng.Range(0.0f, 960.0f)};
            // The walk runs first and keeps nothing, so it gives the truth for the HUD as it
            // stands right now.
            UiGraphic* expected = TopByWalkingEverything(ui, point);
            hits += expected != nullptr;
            ++asked;
            ASSERT_EQ(ui.TopTargetAt(point), expected) << "step " << step << " at " << point.x << ", " << point.y;
        }
    }

    Scene scene;
    UiSystem ui{scene};
    // A fixed seed repeats the same run, so the step and point in a failure message can be reached
    // again.
    Random rng{20261223};
    int hits = 0, asked = 0;
    std::vector<UiCanvas*> canvases;
    std::vector<SceneObject*> nodes;
};

TEST_F(UiHitTestAgreementTest, TheKeptAnswerIsTheFullWalksAfterEveryKindOfChange) {
    for (int step = 0; step < 400; ++step) {
        Change();
        // A failed ASSERT in a helper only leaves the helper. This wrapper stops the loop too, so
        // the first disagreement is the one reported.
        ASSERT_NO_FATAL_FAILURE(ExpectAgreementAtManyPoints(step));
    }
    // Enough of the points land on something for a wrong answer to show.
    EXPECT_GT(hits, asked / 4) << hits << " of " << asked;
}

TEST_F(UiTouchTest, OverlappingButtonsFollowTheirOrderAndTheirParents) {
    UiButton& first = AddButton("first", {{0, 0}, {200, 200}});
    UiButton& second = AddButton("second", {{100, 100}, {300, 300}});
    // The point lies in both buttons, which share the square from 100 to 200, so the order alone
    // decides.
    EXPECT_EQ(ui.ButtonAt({150, 150}), &second);
    first.Object().SetAsFirstSibling();
    EXPECT_EQ(ui.ButtonAt({150, 150}), &second) << "already first: nothing changes";
    second.Object().SetAsFirstSibling();
    EXPECT_EQ(ui.ButtonAt({150, 150}), &first) << "drawn later, so on top";

    // Moved under another canvas drawn on top, the button is hit there, above the other.
    SceneObject& popupRoot = scene.CreateObject("popup");
    popupRoot.AddComponent<UiCanvas>(Vector2{540, 960}).sortOrder = 1;
    SceneObject& group = scene.CreateObject("group", &popupRoot);
    group.AddComponent<UiRect>().Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // the whole screen
    // The group fills the screen but has no graphic, so it catches nothing, although its canvas is
    // on top.
    EXPECT_EQ(ui.ButtonAt({150, 150}), &first);
    second.Object().SetParent(&group);
    EXPECT_EQ(ui.ButtonAt({150, 150}), &second);
    // Shrunk about the screen's centre by its new parent, it leaves the point to the first again.
    group.SetLocalScale({0.25f, 0.25f, 1});
    // A quarter of the size about (270, 480) puts the second button at x 227.5 to 277.5 and y 385
    // to 435. That misses (150, 150) and holds (250, 400).
    EXPECT_EQ(ui.ButtonAt({150, 150}), &first);
    EXPECT_EQ(ui.ButtonAt({250, 400}), &second);
    group.SetLocalScale({1, 1, 1});
    group.SetLocalEulerAngles({0, 0, 180});
    EXPECT_EQ(ui.ButtonAt({150, 150}), &first) << "turned half a turn about the screen's centre";
    // Half a turn about the centre maps (x, y) to (540 - x, 960 - y), so the button that covered
    // (150, 150) now covers (390, 810).
    EXPECT_EQ(ui.ButtonAt({540 - 150, 960 - 150}), &second);

    // Built away from every canvas, then brought into the HUD.
    SceneObject& loose = scene.CreateObject("loose");
    loose.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    UiImage& latecomer = loose.AddComponent<UiImage>();
    // Without a canvas above it, the loose image is not part of the UI yet, and the first button's
    // image is still the answer.
    EXPECT_EQ(ui.TopTargetAt({20, 20}), first.TargetGraphic());
    loose.SetParent(root, false);
    // The pivot is in the middle, so at (20, 20) the image covers 0 to 40 on both axes. As the
    // newest child it lies over the first button.
    loose.GetComponent<UiRect>()->SetAnchoredPosition({20, 20});
    EXPECT_EQ(ui.TopTargetAt({20, 20}), &latecomer);
}

TEST_F(UiTouchTest, AChangeByOneFingersHandlerIsSeenByTheNextFingerInTheSameFrame) {
    // The first finger's touch-down moves the button under the second finger and hides the panel
    // under the first: the second finger presses the moved button, and nothing is pressed where the
    // panel was.
    UiButton& moving = AddButton("moving", {{0, 0}, {100, 100}});
    UiButton& panel = AddButton("panel", {{300, 300}, {400, 400}});
    // Both points are asked before the change, so an answer for the old layout exists and has to
    // be given up once the handler has run.
    EXPECT_EQ(ui.ButtonAt({350, 350}), &panel);
    EXPECT_EQ(ui.ButtonAt({250, 50}), nullptr);
    struct Mover {
        UiButton* moving;
        UiButton* panel;
        void OnDown(Finger& finger) {
            // Reacts to the first finger alone; the later presses must find the changed HUD
            // without causing another change.
            if (finger.index != 0) return;
            moving->Object().GetComponent<UiRect>()->SetAnchoredPosition({200, 0});
            panel->Object().SetActive(false);
        }
    } mover{&moving, &panel};
    touch.OnFingerDown.Add(&mover, &Mover::OnDown);
    // x 600 is past the 540 wide screen, so this finger presses nothing. It is queued first, and
    // its handler therefore runs before finger 1 goes down.
    touch.Press(0, {600, 600});
    touch.Press(1, {250, 50});
    scene.Frame(0.02f);
    EXPECT_TRUE(moving.IsPressed());
    touch.Press(2, {350, 350});
    scene.Frame(0.02f);
    EXPECT_FALSE(panel.IsPressed());
    touch.Release(1);
    touch.Release(2);
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, std::vector<std::string>{"moving"});
    // The mover is a local that dies before the touch input does, so its handler is taken off
    // while the pointer is still good.
    touch.OnFingerDown.Remove(&mover, &Mover::OnDown);
}

TEST_F(UiTouchTest, AButtonBuiltWhereAFreedOneWasIsTheOneHit) {
    // Destroyed and freed, then another built in its place: the answer follows the new one, also
    // when the allocator hands back the same memory.
    for (int round = 0; round < 5; ++round) {
        UiButton& button = AddButton(round % 2 == 0 ? "even" : "odd", {{0, 0}, {100, 100}});
        EXPECT_EQ(ui.ButtonAt({50, 50}), &button);
        Tap({50, 50});
        scene.Destroy(&button.Object());
        // Asked before the frame that frees the object, so a destroyed button must already be left
        // out while its memory still exists.
        EXPECT_EQ(ui.ButtonAt({50, 50}), nullptr) << "destroyed reads as gone at once";
        // This frame frees the button, which gives the next round the chance to get the same
        // address for a different one.
        scene.Frame(0.02f);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"even", "odd", "even", "odd", "even"}));
}

}  // namespace
}  // namespace mf
