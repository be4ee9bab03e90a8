// The camera side of the input manager: pan, glide and bounds, pinch zoom, and the shredder group
// that follows the zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "math/scalar_math.h"
#include "support/input_fixture.h"

namespace mf::test {
namespace {

constexpr Vector2 kFingerA{200, 500};  // clear of the HUD panel; nothing to grab in these tests
constexpr Vector2 kFingerB{340, 500};  // 140 pixels to the right of A

// The angle in degrees. The dot product of two unit quaternions is the cosine of half the angle
// between them: 20 degrees apart gives 0.985, whose arc cosine is 10 degrees, doubled. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps a
// rounding error from turning the arc cosine into NaN.
float RotationAngleBetween(Quaternion a, Quaternion b) {
    const float dot = std::fabs(Quaternion::Dot(a.Normalized(), b.Normalized()));
    return 2 * std::acos(std::fmin(dot, 1.0f)) * 57.29578f;
}

// Nothing is started here, unlike in the pinch fixture below, so a test can read or set up the
// farm before the first frame and then call Start itself.
class InputCameraTest : public InputFixture {};

TEST_F(InputCameraTest, FirstFrameClampsTheZeroZoomTo60AndTheViewGlidesThere) {
    EXPECT_EQ(input().targetZoom, 0);
    Start();
    EXPECT_EQ(input().targetZoom, 60);
    // The remap runs against the zoom: 1 at the closest view, 60, and 0 at the widest, 90.
    EXPECT_FLOAT_EQ(input().shrederRemap, 1);
    EXPECT_LT(farm.camera->fieldOfView, InputFarm::kStartFieldOfView);
    EXPECT_GT(farm.camera->fieldOfView, 60) << "a glide, not a jump";
    RunSeconds(2);
    EXPECT_NEAR(farm.camera->fieldOfView, 60, 1e-3);
}

TEST_F(InputCameraTest, FirstFrameTakesTheCameraPositionAsTarget) {
    Start();
    EXPECT_EQ(input().camTarget, InputFarm::kCameraStart);
    RunSeconds(1);
    EXPECT_EQ(CameraPosition(), InputFarm::kCameraStart) << "with nothing to do the camera stays put";
}

TEST_F(InputCameraTest, OneFingerPansTheTargetAgainstTheFingerAndKeepsTheHeight) {
    Start();
    FingerDown(kFingerA);
    RunFrames(1);
    EXPECT_EQ(input().camTarget, InputFarm::kCameraStart) << "the touch-down frame has no movement";

    FingerMove(kFingerA + Vector2(10, 30));
    RunFrames(1);
    // This step carries the sensitivity in force now, before it is raised to 3 below. A finger
    // going 10 right and 30 up lowers the target by 10 and 30 of these steps.
    const float step = SmoothedDt() * input().sensitivity * UnitsPerPixel();
    EXPECT_FLOAT_EQ(input().camTarget.x, InputFarm::kCameraStart.x - 10 * step);
    EXPECT_FLOAT_EQ(input().camTarget.z, InputFarm::kCameraStart.z - 30 * step);
    EXPECT_EQ(input().camTarget.y, InputFarm::kCameraStart.y);

    input().sensitivity = 3;
    const Vector3 before = input().camTarget;
    // The finger returns to where it landed, a movement of -10 and -30 since the last frame, so
    // the target rises. The factor of 3 is the new sensitivity on top of the old step, which holds
    // because the sensitivity started at 1.
    FingerMove(kFingerA + Vector2(0, 0));
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().camTarget.x, before.x + 10 * 3 * step);
    EXPECT_FLOAT_EQ(input().camTarget.z, before.z + 30 * 3 * step);

    FingerUp();
    RunSeconds(2);
    EXPECT_NEAR(CameraPosition().x, input().camTarget.x, 1e-3);
    EXPECT_NEAR(CameraPosition().z, input().camTarget.z, 1e-3);
    EXPECT_EQ(CameraPosition().y, InputFarm::kCameraStart.y);
}

TEST_F(InputCameraTest, ALongDragStopsTheTargetAtTheBoundsAndTheCameraSettlesThere) {
    Start();
    FingerDown(kFingerA);
    RunFrames(1);
    for (int i = 1; i <= 40; ++i) {
        FingerMove(kFingerA + Vector2(-8.0f * i, -12.0f * i));  // left and down: target goes +x, +z
        RunFrames(1);
        // The bounds are full widths around the centre, so the limit on each side is half.
        // Checking inside the loop catches a target that overshoots for a single frame and is
        // pulled back later, which the final check would miss.
        ASSERT_LE(input().camTarget.x, InputFarm::kCamBounds.x / 2);
        ASSERT_LE(input().camTarget.z, InputFarm::kCamBounds.z / 2);
        ASSERT_EQ(CameraPosition().y, InputFarm::kCameraStart.y);
    }
    EXPECT_EQ(input().camTarget.x, InputFarm::kCamBounds.x / 2);
    EXPECT_EQ(input().camTarget.z, InputFarm::kCamBounds.z / 2);
    FingerUp();
    RunSeconds(2);
    EXPECT_NEAR(CameraPosition().x, InputFarm::kCamBounds.x / 2, 1e-3);
    EXPECT_NEAR(CameraPosition().z, InputFarm::kCamBounds.z / 2, 1e-3);
}

TEST_F(InputCameraTest, SetCamPositionGlidesThereHeightIncluded) {
    Start();
    // The spot lies inside the bounds, so no clamp changes the target on the way and the distance
    // can be required to shrink on every frame.
    const Vector3 spot{4, 12, 2};
    input().SetCamPosition(spot);
    float lastDistance = Vector3::Distance(CameraPosition(), spot);
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        const float distance = Vector3::Distance(CameraPosition(), spot);
        ASSERT_LT(distance, lastDistance) << "frame " << i;
        lastDistance = distance;
    }
    RunSeconds(2);
    EXPECT_NEAR(Vector3::Distance(CameraPosition(), spot), 0, 1e-3);
}

TEST_F(InputCameraTest, ATargetOutsideTheBoundsIsPulledBackAfterThatFramesGlide) {
    Start();
    struct Case {
        Vector3 asked, kept;
    };
    // The bounds reach 10 to each side in x and 8 in z, so 30 is kept as 10 and 40 as 8, while -6
    // is already inside and stays.
    const Case cases[] = {
        {{30, 10, -6}, {10, 10, -6}},
        {{-30, 5, 40}, {-10, 5, 8}},
        {{3, 50, -20}, {3, 50, -8}},  // the height is never clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x << "," << c.asked.y << "," << c.asked.z);
        // The position and its rate are read before the frame because the frame overwrites both,
        // and the expected glide has to start from the same state as the real one.
        const Vector3 from = CameraPosition();
        const Vector3 velocity = input().smoothVel;
        input().SetCamPosition(c.asked);
        RunFrames(1);
        EXPECT_EQ(input().camTarget, c.kept);
        Vector3 expectedVelocity = velocity;
        // One glide step towards the spot as asked, not as kept. If the clamp ran before the
        // glide, the camera would head for the kept spot on this frame and the comparison would
        // fail.
        const Vector3 expected = SmoothDamp(from, c.asked, expectedVelocity, input().smoothTime, kDt);
        EXPECT_NEAR(Vector3::Distance(CameraPosition(), expected), 0, 1e-4) << "this frame heads for the asked spot";
        RunSeconds(3);
        EXPECT_NEAR(Vector3::Distance(CameraPosition(), c.kept), 0, 1e-3);
    }
}

TEST_F(InputCameraTest, UpdateCamPositionNudgesTheTargetTenTimesAPanStep) {
    Start();
    struct Case {
        Vector3 dir;
        float sensitivity;
    };
    const Case cases[] = {{{0.45f, 0, 0}, 1}, {{-0.3f, 7, -0.5f}, 1}, {{0.2f, -3, 0.4f}, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y << "," << c.dir.z);
        input().sensitivity = c.sensitivity;
        const Vector3 before = input().camTarget;
        // No frame is run after the call, so the target is seen before any clamp or glide touches
        // it. A direction of 0.45 at sensitivity 1 lowers x by 4.5 times the smoothed frame time;
        // the 7 and -3 given for the height must have no effect.
        input().UpdateCamPosition(c.dir);
        const float step = SmoothedDt() * c.sensitivity * 10;
        EXPECT_FLOAT_EQ(input().camTarget.x, before.x - c.dir.x * step);
        EXPECT_EQ(input().camTarget.y, before.y) << "the height is not nudged";
        EXPECT_FLOAT_EQ(input().camTarget.z, before.z - c.dir.z * step);
    }
}

class InputPinchTest : public InputFixture {
protected:
    InputPinchTest() {
        Start();
        // Set after Start, whose first frame would have clamped it. 75 is the middle of the range
        // from 60 to 90, which leaves 15 degrees each way before a limit hides the size of a step.
        input().targetZoom = 75;
    }
    // The fingers land one frame apart, as a lone touch and then a pinch. Neither moves, so the
    // pinch begins at 140 pixels with no change to zoom by.
    void TwoFingersDown() {
        FingerDown(kFingerA, 0);
        RunFrames(1);
        FingerDown(kFingerB, 1);
        RunFrames(1);
    }
    // Degrees of zoom for one pixel of change in the distance between the fingers.
    float ZoomPerPixel() { return SmoothedDt() * input().zoomSpeed; }
};

TEST_F(InputPinchTest, SpreadingZoomsInAndPinchingZoomsOutByTheDistanceChange) {
    TwoFingersDown();
    EXPECT_FLOAT_EQ(input().startPinchLength, 140);
    EXPECT_EQ(input().targetZoom, 75) << "touching down does not zoom";

    FingerMove(kFingerB + Vector2(20, 0), 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().targetZoom, 75 - 20 * ZoomPerPixel()) << "one step per frame: the second finds no change";
    EXPECT_FLOAT_EQ(input().startPinchLength, 160);

    const float spread = input().targetZoom;
    // The change is taken from the last frame's 160, not from the 140 of the touch-down: 130 is 30
    // pixels closer, so the target goes out by 30 pixels' worth.
    FingerMove(kFingerB - Vector2(10, 0), 1);  // 130 apart
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().targetZoom, spread + 30 * ZoomPerPixel());
    EXPECT_EQ(input().camTarget, InputFarm::kCameraStart) << "a pinch pans nothing";
}

TEST_F(InputPinchTest, StepsInsideTheDeadZoneNeverZoomButAreRemembered) {
    struct Case {
        float stepPixels;
        bool zooms;
    };
    // The dead zone includes its edge: a change of exactly 5 pixels is ignored and 5.5 counts, in
    // both directions.
    for (const Case c : {Case{5, false}, Case{-5, false}, Case{5.5f, true}, Case{-5.5f, true}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.stepPixels);
        input().targetZoom = 75;
        TwoFingersDown();
        for (int i = 1; i <= 10; ++i) {
            // Positions are taken from the starting point, so each frame differs from the last by
            // exactly one step.
            FingerMove(kFingerB + Vector2(c.stepPixels * i, 0), 1);
            RunFrames(1);
        }
        // The remembered length moves on even when a step is ignored, so small steps cannot add up
        // to a zoom: ten steps of 5 bring it from 140 to 190 and the target is still 75.
        EXPECT_FLOAT_EQ(input().startPinchLength, 140 + 10 * c.stepPixels);
        if (c.zooms)
            EXPECT_NEAR(input().targetZoom, 75 - 10 * c.stepPixels * ZoomPerPixel(), 1e-4);
        else
            EXPECT_EQ(input().targetZoom, 75) << "a slow pinch of small steps never zooms";
        // Both fingers are lifted and a frame is run, so the next case begins a new pinch instead
        // of continuing from this one's length.
        FingerUp(0);
        FingerUp(1);
        RunFrames(1);
    }
}

TEST_F(InputPinchTest, TheStartingLengthIsMeasuredBetweenTheTouchDownPositions) {
    FingerDown(kFingerA, 0);
    RunFrames(1);
    // A goes to 180 while B will land at 340. The touch-down positions are 140 apart but the
    // fingers are 160 apart now, so the first step already sees 20 pixels of spreading.
    FingerMove(kFingerA - Vector2(20, 0), 0);  // a pan before the second finger comes
    RunFrames(1);
    FingerDown(kFingerB, 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().startPinchLength, 160) << "the last step's distance";
    EXPECT_FLOAT_EQ(input().targetZoom, 75 - 20 * ZoomPerPixel()) << "the first step zooms by the move before";
}

TEST_F(InputPinchTest, TheFieldOfViewNeverLeaves60To90AndTheCameraKeepsItsHeight) {
    TwoFingersDown();
    const Vector3 cameraBefore = CameraPosition();
    // Far apart and back together, many times over the whole range.
    for (int i = 0; i < 240; ++i) {
        // The gap swings between 140 and 540 pixels, pushing the target against both limits.
        const float gap = 140 + 400 * std::fabs(std::sin(i * 0.05f));
        FingerMove(kFingerA + Vector2(gap, 0), 1);
        RunFrames(1);
        ASSERT_GE(input().targetZoom, 60);
        ASSERT_LE(input().targetZoom, 90);
        // The target is clamped exactly, but the view glides towards it and may miss a limit by
        // rounding, hence the small tolerance here and none above.
        ASSERT_GE(farm.camera->fieldOfView, 60 - 1e-4f) << "frame " << i;
        ASSERT_LE(farm.camera->fieldOfView, 90 + 1e-4f) << "frame " << i;
        ASSERT_EQ(CameraPosition(), cameraBefore);
    }
}

TEST_F(InputPinchTest, ZoomTargetsAreClampedBeforeTheGlide) {
    struct Case {
        float asked, kept;
    };
    for (const Case c : {Case{200, 90}, Case{-5, 60}, Case{72, 72}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.asked);
        input().targetZoom = c.asked;
        RunFrames(1);
        EXPECT_EQ(input().targetZoom, c.kept);
        RunSeconds(2);
        EXPECT_NEAR(farm.camera->fieldOfView, c.kept, 1e-3);
    }
}

// A desktop wheel has no fingers to spread: each notch moves the view by the chosen step, within
// the same limits as the pinch, and a fraction of a notch (a trackpad) by that fraction.
TEST_F(InputPinchTest, AWheelNotchZoomsByTheStepWithinTheLimits) {
    input().wheelZoomStep = 4;
    struct Case {
        float from, notches, to;
    };
    // With a step of 4, one notch takes 75 to 71 and half a notch to 73. Three notches from 62
    // would give 50 and one back from 88 would give 92, so those two stop at 60 and 90.
    for (const Case c : {Case{75, 1, 71}, Case{75, -2, 83}, Case{75, 0.5f, 73}, Case{62, 3, 60}, Case{88, -1, 90}}) {
        SCOPED_TRACE(testing::Message() << c.notches << " notches from " << c.from);
        input().targetZoom = c.from;
        RunSeconds(2);
        touch().Wheel(c.notches);
        RunFrames(1);
        EXPECT_FLOAT_EQ(input().targetZoom, c.to);
        // The wheel is left alone for these two seconds, so the view settling on the same value
        // also shows that a notch is spent once and not applied again on later frames.
        RunSeconds(2);
        EXPECT_NEAR(farm.camera->fieldOfView, c.to, 1e-3);
    }
    input().targetZoom = 60;
    // The sum is 4 notches inwards, which the limit holds at 60. Clamping after each notch would
    // end at 64 instead, because the -1 would act on its own.
    touch().Wheel(5);
    touch().Wheel(-1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().targetZoom, 60) << "notches of one frame are summed before the step";
    touch().Wheel(-1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input().targetZoom, 64) << "zooming past a limit banks nothing to undo";
}

// The shredder group follows the zoom: its closest position and the model's own rotation at 60,
// its widest position and the model's tilt at 90.
TEST_F(InputCameraTest, ShredderGroupSlidesAndTiltsWithTheZoom) {
    const Quaternion modelStart = Quaternion::Euler(0, 20, 0);
    // The turn has to be given before Start, which takes the model's rotation as the one to return
    // to at the closest zoom.
    farm.shredderModel->SetLocalRotation(modelStart);
    Start();
    const Quaternion tilt = Quaternion::Euler(InputFarm::kShredderTilt);
    ASSERT_LT(RotationAngleBetween(input().startQua, modelStart), 1e-3);
    ASSERT_LT(RotationAngleBetween(input().targetQua, tilt), 1e-3);

    struct Case {
        float zoom, remap;
    };
    // The remap is (90 - zoom) / 30: 67.5 gives 22.5 / 30 = 0.75. A zoom of 300 is clamped to 90
    // first and so gives 0, not a negative value.
    for (const Case c : {Case{60, 1}, Case{90, 0}, Case{75, 0.5f}, Case{67.5f, 0.75f}, Case{300, 0}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        input().targetZoom = c.zoom;
        RunSeconds(3);
        EXPECT_FLOAT_EQ(input().shrederRemap, c.remap);
        // The place named Start belongs to the widest zoom, where the remap is 0, and the one
        // named Max to the closest, where it is 1.
        const Vector3 expected = InputFarm::kShredderStartLocalPos +
                                 (InputFarm::kShredderMaxLocalPos - InputFarm::kShredderStartLocalPos) * c.remap;
        EXPECT_NEAR(Vector3::Distance(farm.shredderGroup->LocalPosition(), expected), 0, 1e-3);
        const Quaternion expectedTilt = Quaternion::Lerp(tilt, modelStart, c.remap);
        EXPECT_LT(RotationAngleBetween(farm.shredderModel->LocalRotation(), expectedTilt), 0.05f);
    }
}

TEST_F(InputCameraTest, ShredderGroupGlidesRatherThanJumps) {
    Start();
    RunSeconds(3);  // settled at the closest zoom
    input().targetZoom = 90;
    RunFrames(1);
    const Vector3 at = farm.shredderGroup->LocalPosition();
    // The group leaves the Max place for the Start place. It must be clear of both after one
    // frame: already moving, but not yet there.
    EXPECT_GT(Vector3::Distance(at, InputFarm::kShredderStartLocalPos), 0.1f);
    EXPECT_GT(Vector3::Distance(at, InputFarm::kShredderMaxLocalPos), 0.01f);
    EXPECT_GT(RotationAngleBetween(farm.shredderModel->LocalRotation(), Quaternion::Identity()), 0.01f);
    EXPECT_LT(RotationAngleBetween(farm.shredderModel->LocalRotation(), Quaternion::Identity()), 29);
}

// What a frame of the view writes, bit for bit.
std::vector<float> ViewReadings(const InputManager& in, const InputFarm& f) {
    // The rates are listed with the positions because a view can stand on its target for a frame
    // and still be moving; it is at rest only when the rates have stopped changing too.
    const Vector3 camera = f.cameraObject->Position(), group = f.shredderGroup->LocalPosition();
    const Quaternion model = f.shredderModel->LocalRotation(), turnRate = in.shredRotVel;
    return {f.camera->fieldOfView,
            in.fVel,
            camera.x,
            camera.y,
            camera.z,
            in.smoothVel.x,
            in.smoothVel.y,
            in.smoothVel.z,
            group.x,
            group.y,
            group.z,
            in.shredVel.x,
            in.shredVel.y,
            in.shredVel.z,
            model.x,
            model.y,
            model.z,
            model.w,
            turnRate.x,
            turnRate.y,
            turnRate.z,
            turnRate.w,
            in.camTarget.x,
            in.camTarget.z};
}

// A view that has come to rest is passed over frame after frame; whatever any of its steps reads
// that changes, from outside as well as by a finger, must set it going again on the next frame.
TEST_F(InputCameraTest, AViewAtRestFollowsAChangeToAnythingItReads) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas in the table cannot capture and are handed the
        // manager and the farm instead.
        void (*change)(InputManager&, InputFarm&);
        float (*reading)(InputManager&, InputFarm&);
    };
    const auto fieldOfView = [](InputManager&, InputFarm& f) { return f.camera->fieldOfView; };
    const auto cameraX = [](InputManager&, InputFarm& f) { return f.cameraObject->Position().x; };
    const auto groupZ = [](InputManager&, InputFarm& f) { return f.shredderGroup->LocalPosition().z; };
    const auto modelTurn = [](InputManager&, InputFarm& f) { return f.shredderModel->LocalRotation().x; };
    const auto targetX = [](InputManager& in, InputFarm&) { return in.camTarget.x; };
    // Each change is paired with an output it drives directly. The rates matter as much as the
    // places: a view exactly on its target must still move if its rate is set from outside.
    const Case cases[] = {
        {"zoom target", [](InputManager& in, InputFarm&) { in.targetZoom = 90; }, fieldOfView},
        {"field of view", [](InputManager&, InputFarm& f) { f.camera->fieldOfView = 70; }, fieldOfView},
        {"zoom rate", [](InputManager& in, InputFarm&) { in.fVel = 5; }, fieldOfView},
        {"camera target", [](InputManager& in, InputFarm&) { in.camTarget.x += 2; }, cameraX},
        {"camera moved",
         [](InputManager&, InputFarm& f) {
             f.cameraObject->SetPosition({3, 10, -6});
         },
         cameraX},
        {"camera rate", [](InputManager& in, InputFarm&) { in.smoothVel.x = 4; }, cameraX},
        {"group moved",
         [](InputManager&, InputFarm& f) {
             f.shredderGroup->SetLocalPosition({0, -1, 5});
         },
         groupZ},
        {"group's closest place", [](InputManager& in, InputFarm&) { in.shrederGroupMaxLocalPos.z = 3; }, groupZ},
        {"group rate", [](InputManager& in, InputFarm&) { in.shredVel.z = 2; }, groupZ},
        {"model turned",
         [](InputManager&, InputFarm& f) { f.shredderModel->SetLocalRotation(Quaternion::Euler(20, 0, 0)); },
         modelTurn},
        {"model's own turn", [](InputManager& in, InputFarm&) { in.startQua = Quaternion::Euler(10, 0, 0); },
         modelTurn},
        {"model's turn rate",
         [](InputManager& in, InputFarm&) {
             in.shredRotVel = {0.5f, 0, 0, 0};
         },
         modelTurn},
        {"bounds",
         [](InputManager& in, InputFarm&) {
             // Half of the new width is 1, so the target resting at 1.5 has to be pulled in to 1.
             in.camBounds = {2, 4, 16};
         },
         targetX},
        {"bounds' centre",
         [](InputManager& in, InputFarm&) {
             // Moving the centre to 15 shifts the allowed span to 5 up to 25, so the target at 1.5
             // has to rise to 5.
             in.Object().SetPosition({15, 0, 0});
         },
         targetX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // Off the centre on purpose: at 0 the target would still fit the narrowed bounds, and that
        // case would change nothing.
        input().camTarget = {1.5f, InputFarm::kCameraStart.y, InputFarm::kCameraStart.z};
        RunSeconds(4);
        std::vector<float> before = ViewReadings(input(), farm);
        for (int frame = 0; frame < 6000; ++frame) {
            RunFrames(1);
            std::vector<float> now = ViewReadings(input(), farm);
            // Two frames in a row with the same bits count as rest. A tolerance would accept a
            // glide that is still creeping.
            if (std::memcmp(now.data(), before.data(), now.size() * sizeof(float)) == 0) break;
            before = std::move(now);
        }
        ASSERT_EQ(std::memcmp(ViewReadings(input(), farm).data(), before.data(), before.size() * sizeof(float)), 0)
            << "never came to rest";
        c.change(input(), farm);
        // Read after the change and before the frame, so the change itself does not count as a
        // reaction: a view set to 70 reads 70 here and must differ one frame later.
        const float changed = c.reading(input(), farm);
        RunFrames(1);
        EXPECT_NE(c.reading(input(), farm), changed);
        // Put back for the next case.
        input().Object().SetPosition({0, 0, 0});
        input().camBounds = InputFarm::kCamBounds;
        input().startQua = Quaternion::Identity();
        input().shrederGroupMaxLocalPos = InputFarm::kShredderMaxLocalPos;
        // The closest zoom matters to later cases: there the remap is 1, so the group rests on its
        // Max place and the model on its own turn. Left at 90 by the first case, changing either
        // would move nothing.
        input().targetZoom = 60;
    }
}

}  // namespace
}  // namespace mf::test
