/*
 * Checks a camera's conversions between world, screen and viewport points, its matrices, its
 * picking rays and how a scene chooses its main camera. Screen points are in pixels and viewport
 * points run from 0 to 1, both from the bottom left, and both carry the depth along the view
 * direction in z. That depth is what lets a flat point be turned back into a world point. The
 * fixture sets a portrait screen and a tilted view, so a mixed-up axis or sign shows.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"

namespace mf {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraView : public ::testing::Test {
protected:
    CameraView() {
        scene.Screen().width = 540;
        scene.Screen().height = 960;
        SceneObject& rig = scene.CreateObject("camera");
        rig.SetPosition({2, 10, -8});
        // Aimed after the position is set, because the direction to the origin depends on where
        // the rig stands.
        rig.LookAt({0, 0, 0});
        camera = &rig.AddComponent<Camera>();
    }
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(CameraView, WorldScreenViewportRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 4}, {-6, 2, 1}, {0.5f, 0.5f, -2}, {10, 0, 20}};
    for (Vector3 p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screen), p);
        const Vector3 viewport = camera->WorldToViewportPoint(p);
        ExpectNear(camera->ViewportToWorldPoint(viewport), p);
        ExpectNear(camera->ScreenToViewportPoint(screen), viewport);
        // The result is in pixels, so small viewport errors grow: 0.00005 of the height is already
        // 0.048 of 960 pixels.
        ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 0.05f);
        // Depth is measured along the forward axis, not as straight-line distance, so points on a
        // plane facing the camera share one depth.
        EXPECT_NEAR(screen.z, Vector3::Dot(p - camera->Position(), camera->Forward()), kEps);
    }
}

TEST_F(CameraView, ScreenIsInPixelsFromTheBottomLeftWithYUp) {
    camera->Object().SetPosition({0, 0, 0});
    camera->Object().SetRotation(Quaternion::Identity());  // looks along +z, right is +x
    camera->fieldOfView = 90;                              // the view's top edge at depth d is d up
    const float aspect = 540.0f / 960.0f;
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {270, 480, 5});
    ExpectNear(camera->WorldToScreenPoint({0, 5, 5}), {270, 960, 5});
    // At depth 5 the view is 5 up and 5 * 0.5625 = 2.8125 to the side, so this point lies in the
    // bottom-left corner.
    ExpectNear(camera->WorldToScreenPoint({-5 * aspect, -5, 5}), {0, 0, 5});
    ExpectNear(camera->WorldToViewportPoint({5 * aspect, 0, 5}), {1, 0.5f, 5});
    // The reverse trip at depth 2: the top-right corner is at x = 2 * 0.5625 = 1.125, y = 2.
    ExpectNear(camera->ScreenToWorldPoint({540, 960, 2}), {2 * aspect, 2, 2});
    EXPECT_NEAR(camera->Aspect(), aspect, 1e-6f);
    EXPECT_EQ(camera->PixelWidth(), 540);
}

TEST_F(CameraView, ScreenSizeChangesAreSeenAtOnce) {
    const Vector3 p{1, 0, 1};
    const Vector3 before = camera->WorldToViewportPoint(p);
    scene.Screen().width = 960;
    scene.Screen().height = 540;
    const Vector3 after = camera->WorldToViewportPoint(p);
    // The field of view is vertical, so a new aspect leaves the height of a point alone and moves
    // it only sideways.
    EXPECT_NEAR(after.y, before.y, kEps);
    EXPECT_LT(std::fabs(after.x - 0.5f), std::fabs(before.x - 0.5f));  // wider view: nearer the middle
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
}

TEST_F(CameraView, MatricesAgreeWithTheConversions) {
    const Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 4}, {-6, 2, 1}};
    for (Vector3 p : points) {
        const Vector3 ndc = viewProjection.MultiplyPoint(p);
        const Vector3 viewport = camera->WorldToViewportPoint(p);
        // Normalized device coordinates run from -1 to 1, so halving and adding 0.5 gives the
        // viewport's 0 to 1.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, kEps);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, kEps);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Depth runs from -1 on the near plane to +1 on the far plane.
    const Vector3 ahead = camera->Forward();
    EXPECT_NEAR(viewProjection.MultiplyPoint(camera->Position() + ahead * camera->nearPlane).z, -1, kEps);
    // The tolerance is wider here because the test point is far away and floats are coarser at
    // that distance.
    EXPECT_NEAR(viewProjection.MultiplyPoint(camera->Position() + ahead * camera->farPlane).z, 1, 1e-2f);
}

TEST_F(CameraView, RayThroughTheScreenCentreRunsAlongForwardAndHitsWhatItLooksAt) {
    PhysicsWorld world;
    world.AttachTo(scene);
    scene.CreateObject("target").AddComponent<BoxCollider>();
    const Ray ray = camera->ScreenPointToRay({270, 480, 0});
    ExpectNear(ray.direction, camera->Forward());
    // The ray starts on the near plane rather than at the camera, so anything closer than
    // nearPlane is not hit.
    ExpectNear(ray.origin, camera->Position() + camera->Forward() * camera->nearPlane);
    const auto hit = world.Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object()->Name(), "target");

    // A ray through any pixel passes through the world point that pixel shows.
    const Vector3 p{3, -1, 4};
    const Vector3 screen = camera->WorldToScreenPoint(p);
    const Ray through = camera->ScreenPointToRay(screen);
    const Vector3 toPoint = p - through.origin;
    ExpectNear(toPoint.Normalized(), through.direction);
    // The world ends with this test body while the fixture's scene lives on a little longer, so
    // the tie between them is cut first.
    world.Detach();
}

TEST(MainCamera, ProvidedCameraFirstThenTheFirstLiveMainOne) {
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera& sideView = scene.CreateObject("icons").AddComponent<Camera>();
    // A camera with this off is passed over in the search, so the scene still has no main camera.
    sideView.isMain = false;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    SceneObject& first = scene.CreateObject("first");
    Camera& firstCamera = first.AddComponent<Camera>();
    Camera& second = scene.CreateObject("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &firstCamera);
    first.SetActive(false);
    // An inactive object's camera is skipped, and switching the object on again restores its place
    // ahead of second.
    EXPECT_EQ(Camera::Main(scene), &second);
    first.SetActive(true);
    // Being provided outranks the search, even though sideView has isMain off.
    scene.Provide<Camera>(&sideView);
    EXPECT_EQ(Camera::Main(scene), &sideView);

    scene.Destroy(&sideView.Object());
    scene.Frame(0.02f);
    EXPECT_EQ(scene.Service<Camera>(), nullptr);  // a destroyed camera takes itself off the services
    // With the provided camera gone, the choice falls back to the main cameras still alive.
    EXPECT_NE(Camera::Main(scene), nullptr);
}

TEST(MainCamera, EachSceneHasItsOwn) {
    Scene a, b;
    Camera& inA = a.CreateObject("a").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(a), &inA);
    EXPECT_EQ(Camera::Main(b), nullptr);
    Camera& inB = b.CreateObject("b").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(b), &inB);
    EXPECT_EQ(Camera::Main(a), &inA);
}

}  // namespace
}  // namespace mf
