// Grabbing through touches: which touch-downs grab, the order of the grab calls, the HUD, second
// fingers and a held object that goes away.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/touch.h"
#include "support/input_fixture.h"

namespace mf::test {
namespace {

constexpr Vector3 kOrigin{0, 0, 0};
constexpr Vector2 kEmptySpot{400, 700};  // nothing under it, and clear of the HUD panel

class InputGrabTest : public InputFixture {
protected:
    InputGrabTest() { Start(); }
};

TEST_F(InputGrabTest, GrabFeedsInteractThenEveryUpdateThenStopOnLift) {
    GrabProbe& probe = farm.AddGrabbable(kOrigin);
    const Vector2 onProbe = farm.ScreenPointOf(kOrigin);
    const Vector3 targetBefore = input().camTarget;

    FingerDown(onProbe);
    RunFrames(1);
    EXPECT_EQ(probe.calls, "IU") << "the touch-down frame also brings the finger's first update";
    EXPECT_EQ(input().CurrentInteractable(), &probe);
    EXPECT_EQ(input().hit.Object(), &probe.Object());
    EXPECT_FALSE(log().Contains("CamScroll"));

    RunFrames(3);
    FingerMove(onProbe + Vector2(80, 60));
    RunFrames(1);
    // One U per frame with the finger down, moving or not: one from the touch-down frame, three
    // from the resting frames and one from the move make five.
    EXPECT_EQ(probe.calls, "IUUUUU");
    EXPECT_EQ(input().camTarget, targetBefore) << "a held object's finger pans nothing";

    FingerUp();
    RunFrames(1);
    EXPECT_EQ(probe.calls, "IUUUUUUS") << "the lifting finger's last update comes before the release";
    EXPECT_EQ(input().CurrentInteractable(), nullptr);

    // Two idle frames add nothing, so the release ends the updates as well as the hold.
    RunFrames(2);
    EXPECT_EQ(probe.calls, "IUUUUUUS");
}

// What lies under a single finger going down, and whether that grabs.
struct UnderFinger {
    // Becomes the suffix of the test's name, so it must be unique among the cases and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<GrabProbe*(InputFarm&)> build;  // the probe that must or must not be grabbed
    bool grabs;
    // True where the touch finds nothing on the mask. A collider that cannot be grabbed still
    // counts as a hit, so it logs nothing even though the touch pans.
    bool logsCamScroll;
};

class InputTouchDownTest : public InputFixture, public ::testing::WithParamInterface<UnderFinger> {
protected:
    InputTouchDownTest() { Start(); }
};

// Each case goes down on the origin and drags by (10, 30) in a second frame. A grab then shows as
// calls on the probe, a refusal as a camera pan of known size.
TEST_P(InputTouchDownTest, GrabsOnlyAnInteractableOnTheHitCollidersOwnObject) {
    GrabProbe* probe = GetParam().build(farm);
    const Vector2 at = farm.ScreenPointOf(kOrigin);
    const Vector3 targetBefore = input().camTarget;

    FingerDown(at);
    RunFrames(1);
    FingerMove(at + Vector2(10, 30));
    RunFrames(1);

    // Counted after both frames: a single entry means the log comes with the touch-down and is not
    // repeated while the finger pans.
    EXPECT_EQ(log().CountOf("CamScroll"), GetParam().logsCamScroll ? 1u : 0u);
    if (GetParam().grabs) {
        EXPECT_EQ(input().CurrentInteractable(), probe);
        EXPECT_EQ(probe->calls, "IUU");
        EXPECT_EQ(input().camTarget, targetBefore);
        return;
    }
    EXPECT_EQ(input().CurrentInteractable(), nullptr);
    // Two of the cases have no probe at all and return null.
    if (probe) {
        EXPECT_EQ(probe->calls, "");
    }
    // Not grabbed: the touch pans exactly as one that hits nothing.
    const float step = SmoothedDt() * input().sensitivity * UnitsPerPixel();
    EXPECT_FLOAT_EQ(input().camTarget.x, targetBefore.x - 10 * step);
    EXPECT_FLOAT_EQ(input().camTarget.z, targetBefore.z - 30 * step);
    EXPECT_FLOAT_EQ(input().camTarget.y, targetBefore.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTouchDownTest,
    ::testing::Values(UnderFinger{"InteractableOnTheHitCollider", [](InputFarm& f) { return &f.AddGrabbable(kOrigin); },
                                  true, false},
                      UnderFinger{"ColliderWithoutInteractable",
                                  [](InputFarm& f) {
                                      f.AddPlainCollider(kOrigin);
                                      return static_cast<GrabProbe*>(nullptr);
                                  },
                                  false, false},
                      UnderFinger{"InteractableOnTheCollidersParent",
                                  [](InputFarm& f) {
                                      // The collider becomes a child of the probe's object, so the
                                      // touch hits the child. The grab must not search upwards for
                                      // an interactable.
                                      GrabProbe& parentProbe = f.AddProbeWithoutCollider(kOrigin);
                                      f.AddPlainCollider(kOrigin, &parentProbe.Object());
                                      return &parentProbe;
                                  },
                                  false, false},
                      UnderFinger{"InteractableOnTheCollidersChild",
                                  [](InputFarm& f) {
                                      // The same pair the other way round: the touch hits the
                                      // parent, and the grab must not search downwards either.
                                      SceneObject& hitObject = f.AddPlainCollider(kOrigin);
                                      return &f.AddProbeWithoutCollider(kOrigin, &hitObject);
                                  },
                                  false, false},
                      UnderFinger{"InteractableOutsideTheMask",
                                  [](InputFarm& f) { return &f.AddGrabbableOffMask(kOrigin); }, false, true},
                      UnderFinger{"Nothing", [](InputFarm&) { return static_cast<GrabProbe*>(nullptr); }, false, true}),
    [](const ::testing::TestParamInfo<UnderFinger>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InputGrabTest, TouchesOverTheHudNeitherGrabNorPan) {
    // A grabbable right behind the HUD panel.
    const Vector2 overHud = InputFarm::kHudPanelSize * 0.5f;
    // The probe's place is derived from the touch's own screen point, so it lies behind the finger
    // and its silence shows that the panel kept the touch from it.
    const Vector3 behindHud = farm.camera->ScreenToWorldPoint(Vector3(overHud.x, overHud.y, 11));
    GrabProbe& probe = farm.AddGrabbable(behindHud);
    const Vector3 targetBefore = input().camTarget;

    FingerDown(overHud);
    RunFrames(1);
    FingerMove(overHud + Vector2(40, 30));  // still over the panel
    RunFrames(2);

    EXPECT_EQ(probe.calls, "");
    EXPECT_FALSE(log().Contains("CamScroll"));
    EXPECT_EQ(input().camTarget, targetBefore);

    // Leaving the panel, the same finger pans again.
    FingerMove(overHud + Vector2(240, 30));
    // The panel counts per update and is not remembered from the touch-down, so a finger that
    // began on the HUD pans once it is outside.
    RunFrames(1);
    EXPECT_NE(input().camTarget, targetBefore);
}

TEST_F(InputGrabTest, AHeldObjectHearsNothingOverTheHudButIsReleasedThere) {
    GrabProbe& probe = farm.AddGrabbable(kOrigin);
    FingerDown(farm.ScreenPointOf(kOrigin));
    RunFrames(1);
    ASSERT_EQ(probe.calls, "IU");

    FingerMove(InputFarm::kHudPanelSize * 0.5f);
    RunFrames(3);
    EXPECT_EQ(probe.calls, "IU") << "no Interacting for updates over the HUD";

    // Elsewhere a lift sends one last update before the release. Over the panel that update is
    // held back too, so S follows directly on the first U.
    FingerUp();
    RunFrames(1);
    EXPECT_EQ(probe.calls, "IUS") << "the lift over the HUD still lets go";
    EXPECT_EQ(input().CurrentInteractable(), nullptr);
}

TEST_F(InputGrabTest, ASecondFingerWhileHoldingDoublesTheUpdatesAndNeverGrabs) {
    GrabProbe& probe = farm.AddGrabbable(kOrigin);
    const Vector2 onProbe = farm.ScreenPointOf(kOrigin);
    // Tries both orders of lifting on the same probe. Each pass ends with both fingers up and
    // starts by clearing the calls, so the second pass counts from nothing.
    for (int lifted : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "lifting finger " << lifted);
        probe.calls.clear();
        FingerDown(onProbe, 0);
        RunFrames(1);
        const Vector3 targetBefore = input().camTarget;
        const float zoomBefore = input().targetZoom;

        // Down on the probe too: a second finger never grabs, it only starts a pinch.
        FingerDown(onProbe, 1);
        RunFrames(1);
        // The fingers go from one point to 400 pixels apart, a spread that should show in
        // targetZoom if a pinch were let through while holding.
        FingerMove(onProbe + Vector2(200, 0), 1);
        FingerMove(onProbe - Vector2(200, 0), 0);
        RunFrames(1);
        // One U for the first finger alone, then two frames with two fingers: 1 + 2 + 2 = 5.
        EXPECT_EQ(probe.calls, "IUUUUU") << "once per touching finger per frame";
        EXPECT_EQ(input().camTarget, targetBefore);
        EXPECT_EQ(input().targetZoom, zoomBefore);

        FingerUp(lifted);
        RunFrames(1);
        // The lifting frame adds one U for each finger, seven in all, and then S. Either finger
        // lets go of the object, not just the one that grabbed it.
        EXPECT_EQ(probe.calls, "IUUUUUUUS");
        EXPECT_EQ(input().CurrentInteractable(), nullptr);
        FingerUp(1 - lifted);
        RunFrames(1);
        EXPECT_EQ(probe.calls, "IUUUUUUUS") << "the other finger lifting later releases nothing more";
    }
}

// Finger 0 lands on the probe and would grab it alone. The other finger arriving in the same frame
// prevents that, and the second frame shows that no grab follows late.
TEST_F(InputGrabTest, TwoFingersDownInOneFrameGrabNothing) {
    GrabProbe& probe = farm.AddGrabbable(kOrigin);
    FingerDown(farm.ScreenPointOf(kOrigin), 0);
    FingerDown(kEmptySpot, 1);
    RunFrames(2);
    EXPECT_EQ(probe.calls, "");
}

TEST_F(InputGrabTest, AHeldObjectThatIsDestroyedIsDroppedWithoutFurtherCalls) {
    GrabProbe& probe = farm.AddGrabbable(kOrigin);
    SceneObject& held = probe.Object();
    FingerDown(farm.ScreenPointOf(kOrigin));
    RunFrames(1);
    ASSERT_EQ(probe.calls, "IU");
    scene().Destroy(&held);
    // Checked before any frame runs: the held object must read as gone from the Destroy call on,
    // although its memory lasts until the end of the next frame.
    EXPECT_EQ(input().CurrentInteractable(), nullptr);

    // The holding finger is still down, so a move and a lift arrive for an object that is gone.
    // The probe's calls cannot be read after these frames, because the reference then points to
    // freed memory.
    FingerMove(kEmptySpot);
    RunFrames(2);  // the probe is freed at the end of the first of these frames
    FingerUp();
    RunFrames(1);
    EXPECT_EQ(input().CurrentInteractable(), nullptr);
    // The next touch pans as usual.
    const Vector3 targetBefore = input().camTarget;
    FingerDown(kEmptySpot);
    RunFrames(1);
    FingerMove(kEmptySpot - Vector2(0, 50));
    RunFrames(1);
    EXPECT_GT(input().camTarget.z, targetBefore.z);
}

TEST_F(InputGrabTest, FirstInstanceStaysActiveAndADestroyedOneLetsGoOfTheFingers) {
    EXPECT_EQ(InputManager::Active.Get(), farm.input);
    SceneObject& second = scene().CreateObject("second input");
    second.AddComponent<InputManager>();
    RunFrames(1);
    EXPECT_EQ(InputManager::Active.Get(), farm.input);

    // One count stands for all three events, which works only while they have equally many
    // listeners. It is taken with both managers alive and must drop by the destroyed one's single
    // listener per event.
    const size_t listeners = touch().OnFingerDown.ListenerCount();
    scene().Destroy(&farm.input->Object());
    RunFrames(1);
    EXPECT_EQ(touch().OnFingerDown.ListenerCount(), listeners - 1);
    EXPECT_EQ(touch().OnFingerUpdate.ListenerCount(), listeners - 1);
    EXPECT_EQ(touch().OnFingerUp.ListenerCount(), listeners - 1);
    // Active is not passed on to the second manager, even though that one is still alive.
    EXPECT_FALSE(InputManager::Active) << "the handle reads empty once its instance is gone";
    Tap(kEmptySpot);  // the remaining manager handles it; nothing reaches the freed one
}

}  // namespace
}  // namespace mf::test
