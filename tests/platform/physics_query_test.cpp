/*
 * Checks rays, sphere overlaps and box-to-box overlaps against distances, normals and names worked
 * out by hand on small scenes. Colliders are placed through a scene, and the physics world
 * attached to that scene is then asked about them, with no step needed between a change and the
 * query that must see it. A step comes in where destruction has to finish, since a destroyed
 * collider drops out of queries at once but handles to it are read as empty after the step. The
 * closing tests build scene and world by hand, because the order in which the two come and go is
 * what they examine.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>

#include "physics_test_scene.h"

namespace mf {
namespace {

using test::PhysicsScene;

// Allows for float rounding in square roots and rotations. The limits tested here lie much further
// from a face than this, such as 7.4 against a face at 7.5.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// GoogleTest builds a new fixture for each test, so colliders and layers set in one test do not
// reach the next.
class RayCasts : public PhysicsScene {};

// The nearest collider joins second of three, so neither keeping the first hit nor keeping the
// last would pass. The surfaces lie at 9.5, 3 and 6.5, the sphere's being its centre at 4 less its
// radius of 1.
TEST_F(RayCasts, NearestHitWinsWhateverTheOrderTheCollidersJoined) {
    AddBox("far", {0, 0, 10});
    AddSphere("near", {0, 0, 4}, 1.0f);
    AddBox("middle", {0, 0, 7});
    const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object()->Name(), "near");
    EXPECT_NEAR(hit->distance, 3.0f, kEps);
    ExpectNear(hit->point, {0, 0, 3});
    ExpectNear(hit->normal, {0, 0, -1});
}

TEST_F(RayCasts, BoxNormalIsTheFaceTheRayCrosses) {
    AddBox("box", {0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction, normal;
        float distance;
    };
    // The box reaches 1 from its centre on each axis, so the first ray meets it at 5 - 1 = 4. The
    // slanted ray drops 4 to the top face while moving 0.4 along x, which is a path of 4 *
    // sqrt(1.01) = 4.01995. Distance is therefore in world units, not in multiples of the
    // direction passed in.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 4},
        {{5, 0.5f, 0}, {-1, 0, 0}, {1, 0, 0}, 4},
        {{0, 9, 0.2f}, {0, -1, 0}, {0, 1, 0}, 8},
        {{0.3f, 0, 3}, {0, 0, -1}, {0, 0, 1}, 2},
        {{0.2f, 5, 0}, {0.1f, -1, 0}, {0, 1, 0}, 4.019950f},  // slanted onto the top face
    };
    for (const Case& c : cases) {
        const auto hit = world.Raycast(Ray(c.origin, c.direction));
        ASSERT_TRUE(hit) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        EXPECT_NEAR(hit->distance, c.distance, kEps);
        ExpectNear(hit->normal, c.normal);
    }
}

// The near faces are at 2.5 and 7.5. A collider left out by the mask must not hide one behind it,
// and the limit is compared with the distance to the surface, not to the object's centre.
TEST_F(RayCasts, MaskAndMaximumDistanceFilter) {
    AddBox("near", {0, 0, 3}, Vector3::One(), 5);
    AddBox("far", {0, 0, 8}, Vector3::One(), 6);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(world.Raycast(ray, 100, LayerMask::Of(6))->Object()->Name(), "far");
    EXPECT_EQ(world.Raycast(ray, 100, LayerMask::Of(5) | LayerMask::Of(6))->Object()->Name(), "near");
    EXPECT_FALSE(world.Raycast(ray, 100, LayerMask::Of(7)));
    EXPECT_FALSE(world.Raycast(ray, 7.4f, LayerMask::Of(6)));
    EXPECT_TRUE(world.Raycast(ray, 7.5f, LayerMask::Of(6)));  // the face at 7.5 counts
    EXPECT_FALSE(world.Raycast(ray, 2.4f));
}

TEST_F(RayCasts, BoxFollowsItsObjectsRotationAndLossyScale) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalScale({1, 1, 3});
    parent.SetPosition({0, 0, 10});
    SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, 0});
    auto& box = child.AddComponent<BoxCollider>();
    box.center = {0, 0, 0.5f};  // local: 0.5 along the parent's stretched z → 1.5 in the world
    box.size = {1, 1, 1};
    const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, kEps);  // centre 11.5, half depth 1.5

    // Turned a quarter about y, its long side now lies across x.
    child.SetLocalScale({4, 1, 1});
    // The parent's stretch is taken off first, so that the next distance depends on the child's
    // scale alone. Its x length of 4 now points along z, and 10 - 4 / 2 = 8.
    parent.SetLocalScale(Vector3::One());
    box.center = Vector3::Zero();
    child.SetRotation(Quaternion::Euler(0, 90, 0));
    const auto turned = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->distance, 8.0f, kEps);
    ExpectNear(turned->normal, {0, 0, -1});
}

// A box's world shape is kept between queries; every way of moving or reshaping it must show in
// the next ray, also when the change comes from above it in the hierarchy.
TEST_F(RayCasts, BoxIsFoundWhereItIsAfterEveryKindOfChange) {
    // Each distance is the box's centre less its half depth, starting from 10 - 0.5 = 9.5.
    // Doubling the parent's scale doubles both offset and size, giving 20 - 1 = 19. A quarter turn
    // of the parent swings the child out to the x axis, hence the miss. The new parent at z = 3 is
    // joined with the local position kept, giving 13 - 0.5 = 12.5.
    const struct {
        const char* change;
        std::function<void(SceneObject& parent, SceneObject& child, BoxCollider& box)> apply;
        float distance;  // along +z from the origin; < 0 for a miss
    } cases[] = {
        {"nothing", [](SceneObject&, SceneObject&, BoxCollider&) {}, 9.5f},
        {"its own position",
         [](SceneObject&, SceneObject& c, BoxCollider&) {
             c.SetLocalPosition({0, 0, 20});
         },
         19.5f},
        {"its parent's position",
         [](SceneObject& p, SceneObject&, BoxCollider&) {
             p.SetPosition({0, 0, 5});
         },
         14.5f},
        {"its parent's turn",
         [](SceneObject& p, SceneObject&, BoxCollider&) { p.SetRotation(Quaternion::Euler(0, 90, 0)); }, -1},
        {"its parent's scale", [](SceneObject& p, SceneObject&, BoxCollider&) { p.SetLocalScale(Vector3::One() * 2); },
         19},
        {"its size", [](SceneObject&, SceneObject&, BoxCollider& b) { b.size = Vector3::One() * 3; }, 8.5f},
        {"its centre",
         [](SceneObject&, SceneObject&, BoxCollider& b) {
             b.center = {0, 0, -2};
         },
         7.5f},
        {"a new parent",
         [](SceneObject& p, SceneObject& c, BoxCollider&) {
             SceneObject& other = p.GetScene().CreateObject("other");
             other.SetPosition({0, 0, 3});
             c.SetParent(&other, false);
         },
         12.5f},
    };
    for (const auto& c : cases) {
        SceneObject& parent = scene.CreateObject("parent");
        SceneObject& child = scene.CreateObject("child", &parent);
        child.SetLocalPosition({0, 0, 10});
        BoxCollider& box = child.AddComponent<BoxCollider>();
        // This ray has to come before the change: without it there would be no kept shape that
        // could be out of date.
        ASSERT_TRUE(world.Raycast(Ray({0, 0, 0}, {0, 0, 1})).has_value()) << c.change;  // the shape is worked out
        c.apply(parent, child, box);
        const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
        if (c.distance < 0) {
            EXPECT_FALSE(hit.has_value()) << c.change;
        } else {
            ASSERT_TRUE(hit.has_value()) << c.change;
            EXPECT_NEAR(hit->distance, c.distance, kEps) << c.change;
        }
        // After the reparenting case the child hangs under another object, so destroying the first
        // parent would leave the box in the next case's way. The child is still read after the
        // first Destroy, so Step must come last.
        scene.Destroy(&parent);
        scene.Destroy(child.Parent());
        Step();
    }
}

// The largest factor is on y, across the ray, and still sets the radius: 0.5 * 4 = 2, so the hit
// is at 10 - 2 = 8. Using the z factor would give 9.
TEST_F(RayCasts, SphereRadiusGrowsWithTheLargestScaleAxis) {
    SphereCollider& sphere = AddSphere("ball", {0, 0, 10}, 0.5f);
    sphere.Object().SetLocalScale({1, 4, 2});
    const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0f, kEps);
    ExpectNear(hit->normal, {0, 0, -1});
}

// The far sides of the two surrounding shapes lie at 2 and 3, ahead of the last box's face at 5.5,
// so counting an exit as a hit would return the wrong object.
TEST_F(RayCasts, RayStartingInsideAColliderPassesThroughIt) {
    AddBox("around", {0, 0, 0}, {4, 4, 4});
    AddSphere("shell", {0, 0, 0}, 3.0f);
    AddBox("beyond", {0, 0, 6});
    const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object()->Name(), "beyond");
}

// The box spans x from -0.5 to 0.5. A ray with no x movement cannot reach that span from 0.6, so
// its origin alone decides. The second ray has the box behind it, which must not count as a hit at
// a negative distance.
TEST_F(RayCasts, ParallelRayBesideABoxMisses) {
    AddBox("box", {0, 0, 5});
    EXPECT_FALSE(world.Raycast(Ray({0.6f, 0, 0}, {0, 0, 1})));
    EXPECT_FALSE(world.Raycast(Ray({0, 0, 0}, {0, 0, -1})));
}

TEST_F(RayCasts, ColliderOutOfPlayIsNotFound) {
    // Each way a collider can leave play; the nearer box must stop hiding the farther one.
    using Hide = void (*)(Scene&, BoxCollider&);
    const std::pair<const char*, Hide> ways[] = {
        {"disabled", [](Scene&, BoxCollider& b) { b.SetEnabled(false); }},
        {"object inactive", [](Scene&, BoxCollider& b) { b.Object().SetActive(false); }},
        {"parent inactive",
         [](Scene& s, BoxCollider& b) {
             SceneObject& parent = s.CreateObject("parent");
             b.Object().SetParent(&parent);
             parent.SetActive(false);
         }},
        {"destroyed this frame", [](Scene& s, BoxCollider& b) { s.Destroy(&b.Object()); }},
    };
    // Each way gets its own scene and world, so a box hidden by one cannot affect the next. No
    // step runs between hiding and the ray, so the query itself must notice the change.
    for (const auto& [what, hide] : ways) {
        Scene localScene;
        PhysicsWorld localWorld;
        localWorld.AttachTo(localScene);
        SceneObject& nearObject = localScene.CreateObject("near");
        nearObject.SetPosition({0, 0, 3});
        auto& nearBox = nearObject.AddComponent<BoxCollider>();
        localScene.CreateObject("far").AddComponent<BoxCollider>().Object().SetPosition({0, 0, 9});
        hide(localScene, nearBox);
        const auto hit = localWorld.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
        ASSERT_TRUE(hit) << what;
        EXPECT_EQ(hit->Object()->Name(), "far") << what;
        localWorld.Detach();
    }
}

TEST_F(RayCasts, HitReadsEmptyOnceItsColliderIsDestroyed) {
    AddBox("box", {0, 0, 5});
    const auto hit = world.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit && hit->collider);
    // The hit is a copy held by the test and outlives the collider, so its reference must turn
    // empty rather than dangle.
    scene.Destroy(hit->Object());
    Step();
    EXPECT_FALSE(hit->collider);
    EXPECT_EQ(hit->Object(), nullptr);
    EXPECT_EQ(world.ColliderCount(), 0);
}

// The order of the hits is left open: each distance is compared with the hit's own object, and
// names are gathered in a set to show that no box is reported twice.
TEST_F(RayCasts, NonAllocReportsEveryCrossedColliderUpToTheArraysRoom) {
    for (int i = 0; i < 5; ++i) AddBox("box" + std::to_string(i), {0, 0, 3.0f + 2 * i});
    AddBox("aside", {5, 0, 3});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    std::array<RaycastHit, 20> room;
    ASSERT_EQ(world.RaycastNonAlloc(ray, room), 5);
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.insert(room[i].Object()->Name());
        EXPECT_NEAR(room[i].distance, room[i].Object()->Position().z - 0.5f, kEps);
    }
    EXPECT_EQ(names.size(), 5u);

    // With room for three of five, which three are kept is not fixed, just that they differ.
    std::array<RaycastHit, 3> small;
    ASSERT_EQ(world.RaycastNonAlloc(ray, small), 3);
    EXPECT_NE(small[0].Object(), small[1].Object());
    EXPECT_NE(small[1].Object(), small[2].Object());
    EXPECT_NE(small[0].Object(), small[2].Object());

    EXPECT_EQ(world.RaycastNonAlloc(ray, room, 6.0f), 2);  // boxes at 3 and 5 start within 6
    EXPECT_EQ(world.RaycastNonAlloc(ray, std::span<RaycastHit>()), 0);
}

class Overlaps : public PhysicsScene {};

TEST_F(Overlaps, SphereFindsTouchingCollidersOfTheMaskOnly) {
    AddBox("box", {1.2f, 0, 0}, Vector3::One(), 3);  // near face at 0.7
    AddSphere("ball", {0, 0, 1.4f}, 0.5f, 4);        // near surface at 0.9
    AddBox("distant", {5, 0, 0}, Vector3::One(), 3);
    std::array<Collider*, 8> out{};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.6f, LayerMask::Everything(), out), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.75f, LayerMask::Everything(), out), 1);
    EXPECT_EQ(out[0]->Object().Name(), "box");
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, LayerMask::Everything(), out), 2);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, LayerMask::Of(4), out), 1);
    EXPECT_EQ(out[0]->Object().Name(), "ball");
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, LayerMask::Everything(), std::span(out).first(1)), 1);

    EXPECT_FALSE(world.CheckSphere({0, 0, 0}, 0.6f));
    EXPECT_TRUE(world.CheckSphere({0, 0, 0}, 1.0f, LayerMask::Of(4)));
    EXPECT_FALSE(world.CheckSphere({0, 0, 0}, 1.0f, LayerMask::Of(9)));
}

// The first sphere's centre is 1.697 from the middle along the diagonal, 0.697 beyond the face and
// so out of reach of its radius of 0.3, though it lies inside the enclosing box.
TEST_F(Overlaps, TurnedBoxIsTestedByItsShapeNotItsEnclosingBox) {
    BoxCollider& box = AddBox("diamond", {0, 0, 0}, {2, 2, 2});
    box.Object().SetRotation(Quaternion::Euler(0, 45, 0));
    // Its enclosing box reaches x,z = ±1.414; the corner direction (1,0,1) only reaches 1.
    EXPECT_FALSE(world.CheckSphere({1.2f, 0, 1.2f}, 0.3f));
    EXPECT_TRUE(world.CheckSphere({1.4f, 0, 0}, 0.1f));  // a corner points along x
}

// Each edge reaches 0.707 towards the other cube, so they touch at a centre distance of 1.414:
// 1.45 is apart and 1.38 overlaps. Along a face normal of A the centres are 1.025 apart while the
// half extents add up to 1.354, so a test of face normals alone would report an overlap at 1.45.
TEST_F(Overlaps, BoxesMeetingEdgeOnAreToldApartByTheirEdges) {
    // Two cubes turned a quarter-half about different axes meet edge to edge: A's top edge runs
    // along z at height 0.707, B's bottom edge along x. No face of either separates them.
    BoxCollider& a = AddBox("a", {0, 0, 0});
    a.Object().SetRotation(Quaternion::Euler(0, 0, 45));
    BoxCollider& b = AddBox("b", {0, 1.45f, 0});
    b.Object().SetRotation(Quaternion::Euler(45, 0, 0));
    EXPECT_FALSE(a.Overlaps(b));
    EXPECT_FALSE(b.Overlaps(a));
    b.Object().SetPosition({0, 1.38f, 0});
    EXPECT_TRUE(a.Overlaps(b));
    // Slid along both edges, the cubes still cross above x = 0, z = -0.2, so the overlap remains.
    b.Object().SetPosition({0.3f, 1.38f, -0.2f});
    EXPECT_TRUE(a.Overlaps(b));
}

// Attaching must gather colliders that already exist, and it also registers the world as the
// scene's service. Detaching withdraws that registration.
TEST(PhysicsWorldLife, CollidersLiveBeforeTheWorldJoinWhenItAttaches) {
    Scene scene;
    SceneObject& o = scene.CreateObject("early");
    o.SetPosition({0, 0, 5});
    o.AddComponent<BoxCollider>();  // the scene has no physics yet: it simply waits
    PhysicsWorld world;
    world.AttachTo(scene);
    EXPECT_EQ(scene.Service<PhysicsWorld>(), &world);
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_TRUE(world.Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    world.Detach();
    EXPECT_EQ(scene.Service<PhysicsWorld>(), nullptr);
}

TEST(PhysicsWorldLife, WorldGoingFirstLeavesCollidersSafe) {
    Scene scene;
    // Held by pointer so that the world can be destroyed while the scene and the box live on.
    auto world = std::make_unique<PhysicsWorld>();
    world->AttachTo(scene);
    SceneObject& o = scene.CreateObject("box");
    auto& box = o.AddComponent<BoxCollider>();
    EXPECT_EQ(box.World(), world.get());
    world->Detach();
    world.reset();
    EXPECT_EQ(box.World(), nullptr);
    // Enabling is a moment when a collider joins a world, so switching it off and on shows that it
    // does not go back to the destroyed one.
    box.SetEnabled(false);
    box.SetEnabled(true);  // no world in the scene any more: stays out
    EXPECT_EQ(box.World(), nullptr);
    // Destroying the object and running a frame takes the box through its removal with no world
    // left to leave.
    scene.Destroy(&o);
    scene.Frame(0.02f);
}

}  // namespace
}  // namespace mf
