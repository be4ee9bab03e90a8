// The autoplayer's quick word on its aims may only ever say no where the physics world's own test
// says no: checked over a fan of rays at a target with a collider on a child that wakes up later, a
// blocker in front of part of it and a box of another layer in the way.
#include "app/touch_aim.h"

#include <gtest/gtest.h>

#include "platform/loose_bounds.h"
#include "platform/physics_world.h"

namespace mf::app {
namespace {

constexpr int kTouchLayer = 3;
constexpr int kOtherLayer = 5;
constexpr float kReach = 225;

class TouchAim : public ::testing::Test {
protected:
    TouchAim() { world.AttachTo(scene); }

    BoxCollider& AddBox(SceneObject* parent, Vector3 position, float size, int layer) {
        SceneObject& o = scene.CreateObject("box", parent);
        o.SetPosition(position);
        o.SetLayer(layer);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.size = Vector3::One() * size;
        return box;
    }

    struct Tally {
        int screenedOut = 0, onTarget = 0;
    };
    // Rays from in front of the farm straight at it, across the target and its surroundings.
    Tally AimAcross(const SceneObject& target, const Collider* blocker) {
        const LayerMask mask = LayerMask::Of(kTouchLayer);
        screen.Take(target, world, mask);
        Tally tally;
        for (float x = -1.5f; x <= 3.0f; x += 0.05f) {
            for (float y = -1.0f; y <= 1.0f; y += 0.25f) {
                const Ray ray({x, y, -10}, {0, 0, 1});
                Handle<Collider> kept(const_cast<Collider*>(blocker));
                const bool lands = world.NearestHitIsOn(target, ray, kReach, mask, kept);
                const bool screened = screen.SurelyMisses(RaySlabs(ray), kReach, blocker);
                EXPECT_FALSE(screened && lands) << "an aim that lands was screened out at x " << x << ", y " << y;
                tally.screenedOut += screened;
                tally.onTarget += lands;
            }
        }
        return tally;
    }

    Scene scene;
    PhysicsWorld world;  // declared after the scene, so it goes first
    AimScreen screen;
};

TEST_F(TouchAim, ScreensOutOnlyAimsTheWorldTurnsDown) {
    BoxCollider& body = AddBox(nullptr, {0, 0, 0}, 1, kTouchLayer);
    SceneObject& target = body.Object();
    BoxCollider& arm = AddBox(&target, {2, 0, 0}, 1, kTouchLayer);
    arm.Object().SetActive(false);
    BoxCollider& blocker = AddBox(nullptr, {0.25f, 0, -3}, 0.5f, kTouchLayer);
    const BoxCollider& shadow = AddBox(nullptr, {-0.3f, 0, -2}, 0.5f, kOtherLayer);
    const BoxCollider& ownPart = AddBox(&target, {0, 0, -0.6f}, 0.2f, kTouchLayer);

    for (const Collider* suspect : {static_cast<const Collider*>(&blocker), static_cast<const Collider*>(&shadow),
                                    static_cast<const Collider*>(&ownPart), static_cast<const Collider*>(nullptr)}) {
        const Tally asleep = AimAcross(target, suspect);
        EXPECT_GT(asleep.screenedOut, 0);
        EXPECT_GT(asleep.onTarget, 0);
    }
    // The arm wakes without the tree changing shape: the kept colliders must still include it.
    arm.Object().SetActive(true);
    const Tally awake = AimAcross(target, &blocker);
    EXPECT_GT(awake.onTarget, 0);
    // A blocker that has gone off or left the touch layer no longer counts as standing in front.
    blocker.Object().SetActive(false);
    AimAcross(target, &blocker);
    blocker.Object().SetActive(true);
    blocker.Object().SetLayer(kOtherLayer);
    AimAcross(target, &blocker);
}

// Each target's colliders are kept while others are aimed at in between, and gathered anew once
// its tree has changed: a part added since must be seen, or the aims that land on it are screened out.
TEST_F(TouchAim, ATargetAimedAtAgainAfterOthersHasTheCollidersItHasNow) {
    SceneObject& first = AddBox(nullptr, {0, 0, 0}, 1, kTouchLayer).Object();
    SceneObject& second = AddBox(nullptr, {-1.2f, 0, 0}, 0.5f, kTouchLayer).Object();
    EXPECT_GT(AimAcross(first, nullptr).onTarget, 0);
    EXPECT_GT(AimAcross(second, nullptr).onTarget, 0);
    const int before = AimAcross(first, nullptr).onTarget;
    AddBox(&first, {2.5f, 0, 0}, 1, kTouchLayer);
    EXPECT_GT(AimAcross(second, nullptr).onTarget, 0);
    EXPECT_GT(AimAcross(first, nullptr).onTarget, before) << "the new part takes aims of its own";
}

}  // namespace
}  // namespace mf::app
