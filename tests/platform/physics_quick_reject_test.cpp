// The physics queries pass over colliders that a ray or a sphere surely cannot touch before they try
// the exact shape tests. These tests hold the queries to the answers of the exact tests alone, on
// turned, stretched and nested boxes, for rays that graze corners, edges and faces, for limits
// set to the very distance of a hit and for spheres that just touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "physics_test_scene.h"
#include "platform/random.h"

namespace mf {
namespace {

using test::PhysicsScene;

struct Answer {
    const Collider* collider = nullptr;
    float distance = 0;
    Vector3 normal;
};

// Every box's exact test, in the order the boxes joined.
std::vector<Answer> AllByExactTests(const std::vector<BoxCollider*>& boxes, const Ray& ray, float limit) {
    std::vector<Answer> all;
    for (const BoxCollider* box : boxes) {
        float distance = 0;
        Vector3 normal;
        if (box->WorldBox().Raycast(ray, distance, normal) && distance <= limit) all.push_back({box, distance, normal});
    }
    return all;
}

// A hit replaces the best only when nearer, so the first joined keeps a tie.
std::optional<Answer> NearestByExactTests(const std::vector<BoxCollider*>& boxes, const Ray& ray, float limit) {
    std::optional<Answer> best;
    for (const Answer& hit : AllByExactTests(boxes, ray, limit))
        if (!best || hit.distance < best->distance) best = hit;
    return best;
}

Vector3 Corner(const OrientedBox& box, float sx, float sy, float sz) {
    return box.center + box.axes[0] * (sx * box.halfSize.x) + box.axes[1] * (sy * box.halfSize.y) +
           box.axes[2] * (sz * box.halfSize.z);
}

class QuickRejection : public PhysicsScene {
protected:
    QuickRejection() {
        // Loose boxes, turned every which way, some flat as a floor, some long as a fence.
        for (int i = 0; i < 30; ++i) {
            BoxCollider& box = AddBox("box", RandomPoint(8), {Size(), Size(), Size()});
            box.Object().SetRotation(Quaternion::Euler(Angle(), Angle(), Angle()));
            boxes.push_back(&box);
        }
        BoxCollider& floor = AddBox("floor", {0, -3, 0}, {30, 0.02f, 30});
        boxes.push_back(&floor);
        // Boxes under a turned, unevenly stretched parent, offset from their objects.
        SceneObject& pen = scene.CreateObject("pen");
        pen.SetPosition({2, 1, -3});
        pen.SetRotation(Quaternion::Euler(10, 35, -20));
        pen.SetLocalScale({1.5f, 0.7f, 2.2f});
        for (int i = 0; i < 8; ++i) {
            SceneObject& child = scene.CreateObject("penned", &pen);
            child.SetLocalPosition(RandomPoint(3));
            child.SetLocalRotation(Quaternion::Euler(Angle(), Angle(), Angle()));
            BoxCollider& box = child.AddComponent<BoxCollider>();
            box.size = {Size(), Size(), Size()};
            box.center = RandomPoint(0.5f);
            boxes.push_back(&box);
        }
    }

    Vector3 RandomPoint(float reach) {
        return {rng.Range(-reach, reach), rng.Range(-reach, reach), rng.Range(-reach, reach)};
    }
    float Size() { return rng.Range(0.05f, 3.0f); }
    float Angle() { return rng.Range(0.0f, 360.0f); }
    Vector3 RandomDirection() {
        for (;;) {
            const Vector3 d = RandomPoint(1);
            if (d.SqrMagnitude() > 0.01f) return d;
        }
    }
    // A point on a box's corner, on one of its edges, or on the rim of one of its faces.
    Vector3 PointOnTheRim(const OrientedBox& box) {
        auto pick = [&] { return static_cast<float>(rng.Range(0, 3) - 1); };  // -1, 0 or 1
        float s[3] = {pick(), pick(), pick()};
        s[rng.Range(0, 3)] = rng.Range(0, 2) ? 1.0f : -1.0f;  // never the middle of the box
        return Corner(box, s[0], s[1], s[2]);
    }

    // Rays from all around: random ones, ones aimed at the rims of the boxes, and ones that run
    // along a face of a box, in its plane.
    std::vector<Ray> Rays() {
        std::vector<Ray> rays;
        for (int i = 0; i < 300; ++i) rays.emplace_back(RandomPoint(14), RandomDirection());
        for (int i = 0; i < 600; ++i) {
            const OrientedBox box = boxes[rng.Range(0, static_cast<int>(boxes.size()))]->WorldBox();
            const Vector3 origin = RandomPoint(14);
            rays.emplace_back(origin, PointOnTheRim(box) - origin);
        }
        for (const BoxCollider* collider : boxes) {
            const OrientedBox box = collider->WorldBox();
            const Vector3 onFace = box.center + box.axes[1] * box.halfSize.y;
            rays.emplace_back(onFace - box.axes[0] * 20.0f, box.axes[0]);
            rays.emplace_back(onFace + box.axes[2] * (box.halfSize.z + 10.0f), -box.axes[2]);
        }
        return rays;
    }

    Random rng{20261223};
    std::vector<BoxCollider*> boxes;
};

void ExpectSameAnswer(const std::optional<RaycastHit>& hit, const std::optional<Answer>& expected, int ray,
                      float limit) {
    ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << ray << " limit " << limit;
    if (!hit) return;
    EXPECT_EQ(hit->collider.Get(), expected->collider) << "ray " << ray;
    // Bit for bit: the quick test decides only which exact tests run.
    EXPECT_EQ(hit->distance, expected->distance) << "ray " << ray;
    EXPECT_EQ(hit->normal, expected->normal) << "ray " << ray;
}

TEST_F(QuickRejection, NearestHitIsTheExactTestsAnswerForGrazingAndLimitedRays) {
    int hits = 0;
    const std::vector<Ray> rays = Rays();
    for (size_t i = 0; i < rays.size(); ++i) {
        const int ray = static_cast<int>(i);
        const auto expected = NearestByExactTests(boxes, rays[i], PhysicsWorld::kNoLimit);
        ExpectSameAnswer(world.Raycast(rays[i]), expected, ray, PhysicsWorld::kNoLimit);
        if (!expected) continue;
        ++hits;
        // A limit at the very distance of the hit still finds it; one a hair shorter may not.
        const float at = expected->distance;
        const float shorter = std::nextafter(at, 0.0f);
        ExpectSameAnswer(world.Raycast(rays[i], at), NearestByExactTests(boxes, rays[i], at), ray, at);
        ExpectSameAnswer(world.Raycast(rays[i], shorter), NearestByExactTests(boxes, rays[i], shorter), ray, shorter);
    }
    EXPECT_GT(hits, 500);  // the rays aimed at rims mostly land
}

// A box that moved since its box was last worked out is first tried against a rough box around its
// reach. The boxes here move and turn before every ray, and only the queries ask them; twins in a
// scene of their own, posed alike, give the exact tests' answers.
TEST_F(QuickRejection, BoxesThatMovedSinceTheLastQueryGiveTheExactTestsAnswers) {
    Scene twinScene;
    std::vector<BoxCollider*> judges;  // for each box, the one whose exact test stands for it
    for (BoxCollider* box : boxes) {
        if (box->Object().Parent()) {
            judges.push_back(box);  // the penned boxes stay put
            continue;
        }
        BoxCollider& twin = twinScene.CreateObject("twin").AddComponent<BoxCollider>();
        twin.center = box->center, twin.size = box->size;
        judges.push_back(&twin);
    }
    int hits = 0;
    for (int i = 0; i < 600; ++i) {
        for (size_t k = 0; k < boxes.size(); ++k) {
            SceneObject& o = boxes[k]->Object();
            if (o.Parent()) continue;
            const Vector3 p = o.LocalPosition() + RandomPoint(0.3f);
            const Quaternion q = Quaternion::Euler(RandomPoint(20)) * o.LocalRotation();
            for (SceneObject* posed : {&o, &judges[k]->Object()})
                posed->SetLocalPosition(p), posed->SetLocalRotation(q);
        }
        const Vector3 origin = RandomPoint(14);
        const Ray ray(origin,
                      PointOnTheRim(judges[rng.Range(0, static_cast<int>(judges.size()))]->WorldBox()) - origin);
        std::optional<Answer> expected = NearestByExactTests(judges, ray, PhysicsWorld::kNoLimit);
        if (expected) {
            const auto judge = std::find(judges.begin(), judges.end(), expected->collider) - judges.begin();
            expected->collider = boxes[static_cast<size_t>(judge)];
            ++hits;
        }
        ExpectSameAnswer(world.Raycast(ray), expected, i, PhysicsWorld::kNoLimit);
    }
    EXPECT_GT(hits, 300);
}

TEST_F(QuickRejection, EveryHitOfTheManyHitFormIsTheExactTestsInTheOrderTheCollidersJoined) {
    std::array<RaycastHit, 64> room;
    const std::vector<Ray> rays = Rays();
    for (size_t i = 0; i < rays.size(); ++i) {
        const float limit = i % 2 ? PhysicsWorld::kNoLimit : 9.0f;
        const std::vector<Answer> expected = AllByExactTests(boxes, rays[i], limit);
        ASSERT_EQ(world.RaycastNonAlloc(rays[i], room, limit), static_cast<int>(expected.size())) << "ray " << i;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(room[k].collider.Get(), expected[k].collider) << "ray " << i << " hit " << k;
            EXPECT_EQ(room[k].distance, expected[k].distance) << "ray " << i << " hit " << k;
        }
    }
}

TEST_F(QuickRejection, SpheresThatJustTouchABoxAreFound) {
    std::array<Collider*, 64> out{};
    // A search's checks share one gathering of the colliders; a second search at once asks the world.
    const PhysicsWorld::SphereChecks search(world, LayerMask::Everything());
    const PhysicsWorld::SphereChecks inner(world, LayerMask::Everything());
    for (int i = 0; i < 600; ++i) {
        const Vector3 center = RandomPoint(12);
        // A radius reaching exactly to one box, or a random one.
        const OrientedBox target = boxes[rng.Range(0, static_cast<int>(boxes.size()))]->WorldBox();
        const float radius = i % 3 ? (target.ClosestPoint(center) - center).Magnitude() * (i % 3 == 1 ? 1.0f : 0.999f)
                                   : rng.Range(0.0f, 4.0f);
        std::vector<const Collider*> expected;
        for (const BoxCollider* box : boxes)
            if (box->WorldBox().IntersectsSphere(center, radius)) expected.push_back(box);
        EXPECT_EQ(world.CheckSphere(center, radius), !expected.empty()) << "sphere " << i;
        EXPECT_EQ(search.Touches(center, radius), !expected.empty()) << "sphere " << i;
        EXPECT_EQ(inner.Touches(center, radius), !expected.empty()) << "sphere " << i;
        ASSERT_EQ(world.OverlapSphere(center, radius, LayerMask::Everything(), out), static_cast<int>(expected.size()))
            << "sphere " << i;
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(out[k], expected[k]) << "sphere " << i;
    }
}

bool NearestHitIsOnByRaycast(const PhysicsWorld& world, const SceneObject& target, const Ray& ray) {
    const auto hit = world.Raycast(ray);
    return hit && (hit->Object() == &target || hit->Object()->IsChildOf(&target));
}

// The touch test asks only whether the nearest hit is on its target, and tries whatever stood in
// front before first; whatever it is given to try first, it must answer as Raycast does.
TEST_F(QuickRejection, NearestHitIsOnItsTargetExactlyWhenRaycastSaysSo) {
    SceneObject* pen = boxes.back()->Object().Parent();
    const int count = static_cast<int>(boxes.size()), penned = 8;
    int yes = 0, no = 0;
    for (int i = 0; i < 1500; ++i) {
        // Aimed at a box's rim or somewhere inside it, from anywhere; the target is the box, or
        // for a box in the pen, now and then the pen.
        const int pick = i % 4 == 0 ? count - 1 - rng.Range(0, penned) : rng.Range(0, count);
        SceneObject& target = i % 4 == 0 ? *pen : boxes[pick]->Object();
        const OrientedBox box = boxes[pick]->WorldBox();
        const Vector3 aim = i % 2 ? PointOnTheRim(box)
                                  : Corner(box, rng.Range(-0.9f, 0.9f), rng.Range(-0.9f, 0.9f), rng.Range(-0.9f, 0.9f));
        const Vector3 origin = RandomPoint(14);
        const Ray ray(origin, aim - origin);
        // A blocker kept from before: none, the target's own box, or any box at all.
        Handle<Collider> blocker;
        if (i % 3 == 1) blocker = Handle<Collider>(boxes[pick]);
        if (i % 3 == 2) blocker = Handle<Collider>(boxes[rng.Range(0, count)]);
        const Collider* before = blocker.Get();
        const bool expected = NearestHitIsOnByRaycast(world, target, ray);
        EXPECT_EQ(world.NearestHitIsOn(target, ray, PhysicsWorld::kNoLimit, LayerMask::Everything(), blocker), expected)
            << "ray " << i;
        (expected ? yes : no)++;
        // A blocker it names anew stands in the way of this very ray.
        if (blocker.Get() != before) {
            float distance = 0;
            Vector3 normal;
            EXPECT_TRUE(blocker->Raycast(ray, distance, normal)) << "ray " << i;
        }
    }
    EXPECT_GT(yes, 200);
    EXPECT_GT(no, 200);
}

class Ties : public PhysicsScene {};

TEST_F(Ties, TheTouchTestGivesATieToTheEarlierJoinedAsRaycastDoes) {
    SceneObject& target = scene.CreateObject("target");
    BoxCollider& mine = AddBox("mine", {0, 0, 5});
    mine.Object().SetParent(&target);
    BoxCollider& other = AddBox("other", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    Handle<Collider> blocker;
    EXPECT_TRUE(world.NearestHitIsOn(target, ray, 100, LayerMask::Everything(), blocker));
    EXPECT_TRUE(world.NearestHitIsOn(target, ray, 4.5f, LayerMask::Everything(), blocker));  // the face at 4.5
    EXPECT_FALSE(world.NearestHitIsOn(target, ray, 4.4f, LayerMask::Everything(), blocker));
    mine.SetEnabled(false);
    mine.SetEnabled(true);  // now joined after the other
    EXPECT_FALSE(world.NearestHitIsOn(target, ray, 100, LayerMask::Everything(), blocker));
    EXPECT_EQ(blocker.Get(), &other);
    // Out of the mask or out of play, the blocker stops blocking, tried first or not.
    other.Object().SetLayer(3);
    EXPECT_TRUE(world.NearestHitIsOn(target, ray, 100, LayerMask::Of(0), blocker));
    other.Object().SetLayer(0);
    other.SetEnabled(false);
    EXPECT_TRUE(world.NearestHitIsOn(target, ray, 100, LayerMask::Everything(), blocker));
}

TEST_F(Ties, FirstJoinedWinsAHitAtOneDistanceAndRejoiningSendsItLast) {
    BoxCollider& first = AddBox("first", {0, 0, 5});
    AddBox("second", {0, 0, 5}, {2, 1, 1});  // the same near face, wider
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(world.Raycast(ray)->Object()->Name(), "first");
    first.SetEnabled(false);
    EXPECT_EQ(world.Raycast(ray)->Object()->Name(), "second");
    first.SetEnabled(true);
    EXPECT_EQ(world.Raycast(ray)->Object()->Name(), "second");

    // Side by side, two boxes share an edge; a ray running along the plane between them meets both
    // at once.
    AddBox("left", {-0.5f, 0, 10});
    AddBox("right", {0.5f, 0, 10});
    const auto hit = world.Raycast(Ray({0, 0, 8}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object()->Name(), "left");
    EXPECT_EQ(hit->distance, 1.5f);
}

// The trigger step works the bounds of a box on an object without a parent out from the turn of
// its shape, kept while only the position changes, and the position: the same bounds as the box's
// own. A box that turns is first tried by a rough box, from a reach that no rotation changes.
TEST_F(QuickRejection, RootBoxesBoundsFromTheirTurnAndPositionAreTheBoxesOwn) {
    for (int i = 0; i < 400; ++i) {
        BoxCollider& box = AddBox("loose", RandomPoint(i % 2 ? 8 : 400), {Size(), Size(), Size()});
        // Rotations a little off unit length too, as long chains of turns leave them.
        const Quaternion q = Quaternion::Euler(Angle(), Angle(), Angle());
        const float off = i % 3 ? 1.0f : rng.Range(0.999f, 1.001f);
        box.Object().SetRotation({q.x * off, q.y * off, q.z * off, q.w * off});
        box.Object().SetLocalScale({rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), rng.Range(0.01f, 3.0f)});
        box.center = RandomPoint(2);
        BoxCollider::RootShape shape;
        ASSERT_TRUE(box.ReadRootShape(shape));
        const BoxCollider::RootSpan span = BoxCollider::SpanOf(shape.turn);
        const Bounds exact = box.WorldBounds();
        EXPECT_EQ(BoxCollider::BoundsAt(span, shape.position), exact) << "box " << i;
        const Bounds rough =
            BoxCollider::RoughBoundsAt(BoxCollider::ReachOf(shape.turn), shape.turn.rotation, shape.position);
        for (const Vector3 corner : {exact.Min(), exact.Max()}) EXPECT_TRUE(rough.Contains(corner)) << "box " << i;
        // Moved elsewhere, the turn kept: the same span serves.
        const Vector3 elsewhere = RandomPoint(i % 2 ? 8 : 400);
        box.Object().SetPosition(elsewhere);
        EXPECT_EQ(BoxCollider::BoundsAt(span, elsewhere), box.WorldBounds()) << "box " << i;
    }
    BoxCollider::RootShape penned;
    EXPECT_FALSE(boxes.back()->ReadRootShape(penned));
}

TEST(QuickRayTest, PassesOverOnlyWhatTheRayCannotReachWithinItsLimit) {
    const LooseBounds box = LooseBounds::Around(Bounds({0, 0, 10}, {2, 2, 2}));
    const struct {
        Ray ray;
        float limit;
        bool misses;
    } cases[] = {
        {Ray({0, 0, 0}, {0, 0, 1}), PhysicsWorld::kNoLimit, false},
        {Ray({0, 0, 0}, {0, 0, 1}), 9.0f, false},  // the face is at 9
        {Ray({0, 0, 0}, {0, 0, 1}), 8.9f, true},
        {Ray({0, 0, 0}, {0, 0, -1}), PhysicsWorld::kNoLimit, true},
        {Ray({1.0f, 0, 0}, {0, 0, 1}), PhysicsWorld::kNoLimit, false},  // along a face
        {Ray({1.2f, 0, 0}, {0, 0, 1}), PhysicsWorld::kNoLimit, true},
        {Ray({0, 0, 10}, {1, 0, 0}), 0.0f, false},  // starting inside
        {Ray({0, 5, 0}, {0, -0.2f, 1}), PhysicsWorld::kNoLimit, true},
        // From beyond the reach the margin covers, nothing is passed over.
        {Ray({5000, 0, 0}, {1, 0, 0}), PhysicsWorld::kNoLimit, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaySlabs(c.ray).Misses(box, c.limit), c.misses)
            << c.ray.origin.x << "," << c.ray.origin.y << " limit " << c.limit;
    EXPECT_FALSE(RaySlabs(Ray({0, 0, 0}, {0, 0, 1})).Misses(LooseBounds::Around(Bounds({0, 0, NAN}, {1, 1, 1})), 1));
}

}  // namespace
}  // namespace mf
