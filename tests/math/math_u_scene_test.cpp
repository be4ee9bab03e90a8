/*
 * Checks helpers that work on a scene: finding a free spot on a tile, converting between canvas
 * and world positions, and collecting components by interface. The free-spot tests place box
 * blockers and let the physics world judge overlap; the canvas tests set up a screen, a tilted
 * camera and a canvas. Both fixtures are rebuilt for each test, so objects placed by one test do
 * not reach the next.
 */
#include "math/math_u_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/math_u_canvas.h"

namespace mf::MathU {
namespace {

// ---- The free-spot search ------------------------------------------------------------------

constexpr int kTileLayer = 3, kOtherLayer = 5;

class FreeSpotTest : public ::testing::Test {
protected:
    FreeSpotTest() { physics.AttachTo(scene); }

    // The default layer is the one in the mask, so a blocker counts unless a test asks for
    // another.
    void AddBlocker(Vector3 position, Vector3 size, int layer = kTileLayer) {
        SceneObject& o = scene.CreateObject("blocker");
        o.SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().size = size;
    }
    std::optional<Vector3> Search(float offset) {
        return GetNoOverlappingPositionInBounds(tilePosition, tileBounds, radius, offset, mask, physics, random);
    }

    Scene scene;
    PhysicsWorld physics;  // after the scene, so it goes first
    // The fixed seed restarts with each test's fixture, so draws repeat between runs and do not
    // depend on test order.
    Random random{99};
    const Vector3 tilePosition{10, 0.5f, -4};
    // The bounds' centre is somewhere else entirely: only its extents may count.
    const Bounds tileBounds{Vector3(500, 500, 500), Vector3(2, 1, 3)};
    const float radius = 0.075f;
    const LayerMask mask = LayerMask::Of(kTileLayer);
};

TEST_F(FreeSpotTest, ZeroExtentsOnAFreeTileGiveTheTilePosition) {
    const Bounds point(Vector3(7, 7, 7), Vector3::Zero());
    const auto spot = GetNoOverlappingPositionInBounds(tilePosition, point, radius, mask, physics, random);
    ASSERT_TRUE(spot);
    EXPECT_EQ(*spot, tilePosition);
    // An offset of 0 goes through the inset overload, which must agree with the plain one when
    // there is nothing to inset.
    const auto insetSpot = GetNoOverlappingPositionInBounds(tilePosition, point, radius, 0, mask, physics, random);
    ASSERT_TRUE(insetSpot);
    EXPECT_EQ(*insetSpot, tilePosition);
}

TEST_F(FreeSpotTest, DrawsAroundThePositionAtItsHeightWithinTheExtents) {
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 500; ++i) {
        const auto spot = GetNoOverlappingPositionInBounds(tilePosition, tileBounds, radius, mask, physics, random);
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->y, tilePosition.y);
        // The size (2, 1, 3) reaches 1 and 1.5 to each side of the centre.
        EXPECT_LE(std::fabs(spot->x - tilePosition.x), 1.0f);
        EXPECT_LE(std::fabs(spot->z - tilePosition.z), 1.5f);
        minX = std::fmin(minX, spot->x), maxX = std::fmax(maxX, spot->x);
    }
    // An even draw misses the outer 0.1 of a width of 2 with probability 0.95; 500 misses in a row
    // have a chance of about 7 in a million million.
    EXPECT_LT(minX, tilePosition.x - 0.9f);  // it does use the whole width
    EXPECT_GT(maxX, tilePosition.x + 0.9f);
}

TEST_F(FreeSpotTest, FirstDrawKeepsItsDistanceFromTheEdges) {
    for (int i = 0; i < 300; ++i) {
        const auto spot = Search(0.4f);
        ASSERT_TRUE(spot);
        EXPECT_LE(std::fabs(spot->x - tilePosition.x), 1.0f - 0.4f);
        EXPECT_LE(std::fabs(spot->z - tilePosition.z), 1.5f - 0.4f);
    }
}

// The blocker is 1.35 by 2.35, so a sphere centred in the inset area overlaps it. The search has
// to give up there and draw from the whole tile, where centres more than 0.75 out on x are free,
// up to the edge at 1.
TEST_F(FreeSpotTest, SkipsOccupiedSpotsAndFallsBackToTheWholeTile) {
    // The inset area (the middle 1.2 x 2.2) is covered; only the rim is free.
    AddBlocker(tilePosition, Vector3(1.2f + 2 * radius, 1, 2.2f + 2 * radius));
    for (int i = 0; i < 100; ++i) {
        const auto spot = Search(0.4f);
        ASSERT_TRUE(spot) << "draw " << i;
        EXPECT_FALSE(physics.CheckSphere(*spot, radius, mask));
        EXPECT_TRUE(std::fabs(spot->x - tilePosition.x) > 0.6f || std::fabs(spot->z - tilePosition.z) > 1.1f);
        EXPECT_EQ(spot->y, tilePosition.y);
    }
}

TEST_F(FreeSpotTest, OnlyTheMaskedLayersCount) {
    AddBlocker(tilePosition, Vector3(5, 1, 5), kOtherLayer);
    const auto spot = Search(0.4f);
    ASSERT_TRUE(spot);
    // The spot lies inside the other layer's blocker, which proves the blocker was there and was
    // ignored.
    EXPECT_TRUE(physics.CheckSphere(*spot, radius, LayerMask::Of(kOtherLayer)));
}

TEST_F(FreeSpotTest, AFullTileGivesNoSpotRatherThanSearchingForever) {
    AddBlocker(tilePosition, Vector3(5, 1, 5));
    // The search ends without a hit and returns an empty optional, so callers have to check the
    // result before using it.
    EXPECT_FALSE(Search(0.4f).has_value());
    EXPECT_FALSE(GetNoOverlappingPositionInBounds(tilePosition, tileBounds, radius, mask, physics, random).has_value());
}

// ---- Canvas conversions ---------------------------------------------------------------------

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() {
        // The canvas below is 1080 by 1920 on a 540 by 960 screen, so lengths in pixels and in
        // canvas units differ by a factor of 2 and a mix-up of the two shows.
        scene.Screen() = ScreenInfo{540, 960, 160};
        SceneObject& eye = scene.CreateObject("camera");
        eye.SetPosition(Vector3(0, 10, -10));
        eye.SetRotation(Quaternion::Euler(45, 0, 0));
        camera = &eye.AddComponent<Camera>();
        SceneObject& hud = scene.CreateObject("hud");
        canvas = &hud.AddComponent<UiRect>();
        canvas->SetSize(Vector2(1080, 1920));
        canvas->SetPivot(Vector2(0.5f, 0.5f));
    }
    UiRect& PlaceIcon(Vector2 screenPixels, float depth = 0) {
        SceneObject& icon = scene.CreateObject("icon");
        icon.SetPosition(Vector3(screenPixels.x, screenPixels.y, depth));
        return icon.AddComponent<UiRect>();
    }

    Scene scene;
    Camera* camera = nullptr;
    UiRect* canvas = nullptr;
};

TEST_F(CanvasTest, ViewportToCanvasIsRelativeToThePivot) {
    struct Case {
        Vector2 pivot;
        Vector3 viewport, expected;
    };
    // Each expected x and y is (viewport - pivot) * size; for pivot (1, 0) and viewport (0.5, 0.5)
    // that is -0.5 * 1080 = -540 and 0.5 * 1920 = 960. Depth passes through.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f, 7}, {0, 0, 7}},       {{0.5f, 0.5f}, {1, 1, 2}, {540, 960, 2}},
        {{0.5f, 0.5f}, {0, 0.25f, -1}, {-540, -480, -1}}, {{0, 0}, {1, 1, 0}, {1080, 1920, 0}},
        {{1, 0}, {0.5f, 0.5f, 3}, {-540, 960, 3}},
    };
    for (const Case& c : cases) {
        canvas->SetPivot(c.pivot);
        const Vector3 p = ViewportToCanvasPosition(*canvas, c.viewport);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_EQ(p.z, c.expected.z);
    }
}

TEST_F(CanvasTest, WorldToCanvasFollowsTheCamera) {
    const Vector3 ahead = camera->Position() + camera->Forward() * 6;
    Vector3 p = WorldToCanvasPosition(*canvas, *camera, ahead);
    EXPECT_NEAR(p.x, 0, 1e-2f);
    EXPECT_NEAR(p.y, 0, 1e-2f);
    EXPECT_NEAR(p.z, 6, 1e-4f);
    // On the top edge of the view the point sits half the canvas height above the pivot.
    const float halfHeight = 6 * std::tan(camera->fieldOfView * 3.14159265f / 360);
    // The camera is pitched by 45 degrees, so its own up axis is needed; moving along the world's
    // would change the depth as well.
    const Vector3 up = camera->Object().Rotation() * Vector3::Up();
    p = WorldToCanvasPosition(*canvas, *camera, ahead + up * halfHeight);
    EXPECT_NEAR(p.y, 960, 0.1f);
    // Moving the camera moves the point on the canvas, the other way.
    camera->Object().SetPosition(camera->Position() + Vector3(1, 0, 0));
    EXPECT_LT(WorldToCanvasPosition(*canvas, *camera, ahead).x, -1);
}

TEST_F(CanvasTest, CanvasToWorldLandsJustInFrontOfTheCameraBehindTheIcon) {
    // (270, 480) is the middle of the screen, so the result lies on the camera's forward axis.
    const UiRect& centred = PlaceIcon(Vector2(270, 480));
    const Vector3 world = CanvasToWorldPosition(centred, *camera, 1.25f);
    const Vector3 expected = camera->Position() + camera->Forward() * 1.25f;
    EXPECT_NEAR((world - expected).Magnitude(), 0, 1e-4f);

    const UiRect& corner = PlaceIcon(Vector2(60, 900), 0.5f);
    const Vector3 behindCorner = CanvasToWorldPosition(corner, *camera, 0.25f);
    const Vector3 backOnScreen = camera->WorldToScreenPoint(behindCorner);
    EXPECT_NEAR(backOnScreen.x, 60, 1e-2f);
    EXPECT_NEAR(backOnScreen.y, 900, 1e-2f);
    EXPECT_NEAR(backOnScreen.z, 0.75f, 1e-4f);  // the icon's depth plus the offset
}

// ---- Components by interface ----------------------------------------------------------------

struct Glowing {
    virtual ~Glowing() = default;
};
// Glowing is a second base, separate from Component, so converting between the two takes a cast
// that may shift the address.
class Lamp : public Component, public Glowing {};
class Stone : public Component {};

TEST(GetAllOfInterface, FindsLiveEnabledImplementersOnly) {
    Scene scene;
    Lamp& kept = scene.CreateObject("lamp").AddComponent<Lamp>();
    SceneObject& parent = scene.CreateObject("shelf");
    Lamp& nested = scene.CreateObject("lamp on shelf", &parent).AddComponent<Lamp>();
    scene.CreateObject("stone").AddComponent<Stone>();
    scene.CreateObject("switched off").AddComponent<Lamp>().SetEnabled(false);
    scene.CreateObject("stored", nullptr, false).AddComponent<Lamp>();
    scene.Frame(0.02f);

    const std::vector<Glowing*> found = GetAllOfInterface<Glowing>(scene);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], static_cast<Glowing*>(&kept));
    EXPECT_EQ(found[1], static_cast<Glowing*>(&nested));
}

}  // namespace
}  // namespace mf::MathU
