/*
 * Checks smoothing, integration and look direction for quaternions. Two properties shape the
 * tests: a quaternion and its negation are the same orientation, so comparisons go by angle where
 * the sign may differ, and a smoothed rotation must stay unit length with a rate tangent to it.
 * The smoothing calls carry their rate from frame to frame in a variable that the caller owns and
 * passes back in.
 */
#include "math/math_u_rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mf::MathU {
namespace {

// The angle ignores the overall sign, which a component check would not; the glide test ends with
// rot and target of opposite sign.
void ExpectSameRotation(Quaternion a, Quaternion b, float degrees = 0.05f) {
    EXPECT_LE(Quaternion::Angle(a, b), degrees) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                                << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

float Length(Quaternion q) { return std::sqrt(Quaternion::Dot(q, q)); }

TEST(RotationSmoothDamp, ZeroFrameTimeReturnsRotUntouched) {
    const Quaternion rot{0.1f, 0.2f, 0.3f, 0.9f};  // deliberately not unit length
    Quaternion deriv{0.5f, 0, 0, 0};
    const Quaternion result = RotationSmoothDamp(rot, Quaternion::Identity(), deriv, 0.3f, 0);
    EXPECT_EQ(result, rot);
    // The rate must survive too, or a frame of zero length would lose the motion built up so far.
    EXPECT_EQ(deriv, (Quaternion{0.5f, 0, 0, 0}));
}

TEST(RotationSmoothDamp, OppositeSignTargetIsAlreadyThere) {
    const Quaternion rot = Quaternion::Euler(20, 40, 10);
    // A component-wise approach to this target would cross the sphere even though no turn is
    // needed, so the target's sign has to be matched to rot first.
    const Quaternion flipped{-rot.x, -rot.y, -rot.z, -rot.w};
    Quaternion deriv{0, 0, 0, 0};
    const Quaternion result = RotationSmoothDamp(rot, flipped, deriv, 0.3f, 0.02f);
    EXPECT_NEAR(result.x, rot.x, 1e-6f);
    EXPECT_NEAR(result.y, rot.y, 1e-6f);
    EXPECT_NEAR(result.z, rot.z, 1e-6f);
    EXPECT_NEAR(result.w, rot.w, 1e-6f);
    EXPECT_EQ(deriv, (Quaternion{0, 0, 0, 0}));
}

TEST(RotationSmoothDamp, GlidesToTheTargetTheShortWayAndStaysUnit) {
    const Quaternion start = Quaternion::Identity();
    Quaternion target = Quaternion::AngleAxis(120, Vector3::Up());
    target = {-target.x, -target.y, -target.z, -target.w};  // same orientation, far side of the sphere
    Quaternion rot = start, deriv{0, 0, 0, 0};
    float previousAngle = Quaternion::Angle(rot, target);
    // 300 frames of 1/60 make 5 seconds, 20 times the 0.25 passed for smoothing, which is enough
    // to settle within the final tolerance.
    for (int frame = 0; frame < 300; ++frame) {
        rot = RotationSmoothDamp(rot, target, deriv, 0.25f, 1.0f / 60);
        ASSERT_NEAR(Length(rot), 1, 1e-5f);
        // The rate stays tangent to the unit sphere.
        ASSERT_NEAR(Quaternion::Dot(deriv, rot), 0, 1e-5f);
        const float angle = Quaternion::Angle(rot, target);
        ASSERT_LE(angle, previousAngle + 1e-3f) << "frame " << frame;
        previousAngle = angle;
        // It turns about the up axis only: the short way from identity to 120 degrees.
        ASSERT_NEAR(rot.x, 0, 1e-6f);
        ASSERT_NEAR(rot.z, 0, 1e-6f);
    }
    ExpectSameRotation(rot, target);
    // The target's w is -0.5, so rot settles near +0.5.
    EXPECT_GT(rot.w, 0);  // stayed on the identity's side
}

TEST(AngularVelocity, DerivativeRoundTrip) {
    const Quaternion rotations[] = {Quaternion::Identity(), Quaternion::Euler(30, -60, 15),
                                    Quaternion::AngleAxis(170, Vector3(1, 1, 0))};
    const Vector3 velocities[] = {Vector3(0, 1.5f, 0), Vector3(-2, 0.5f, 3), Vector3::Zero()};
    for (const Quaternion& q : rotations) {
        for (Vector3 w : velocities) {
            const Vector3 back = DerivToAngVel(q, AngVelToDeriv(q, w));
            EXPECT_NEAR(back.x, w.x, 1e-5f);
            EXPECT_NEAR(back.y, w.y, 1e-5f);
            EXPECT_NEAR(back.z, w.z, 1e-5f);
        }
    }
}

TEST(AngularVelocity, IntegratingAQuarterTurnPerSecond) {
    Quaternion rotation = Quaternion::Euler(0, 0, 30);
    const Vector3 quarterTurnAboutUp(0, 1.5707964f, 0);
    // 1000 steps of 0.001 make one second, hence 90 degrees; the wider tolerance of 0.1 leaves
    // room for error added up over the steps.
    for (int step = 0; step < 1000; ++step) rotation = IntegrateRotation(rotation, quarterTurnAboutUp, 0.001f);
    // A world-space angular velocity: the turn is applied after the starting rotation.
    ExpectSameRotation(rotation, Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::Euler(0, 0, 30), 0.1f);
    const Quaternion still = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(IntegrateRotation(still, quarterTurnAboutUp, 0), still);
}

TEST(LookRotationWithSameY, IgnoresTheHeightDifference) {
    // The offset is (0, 5, 3); dropping the height leaves (0, 0, 3), which is straight forward.
    const Quaternion look = LookRotationWithSameY(Vector3(1, 0, 1), Vector3(1, 5, 4));
    const Vector3 forward = look * Vector3::Forward();
    EXPECT_NEAR(forward.x, 0, 1e-5f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_NEAR(forward.z, 1, 1e-5f);
    // Straight above: nothing left to look along.
    EXPECT_EQ(LookRotationWithSameY(Vector3(1, 0, 1), Vector3(1, 5, 1)), Quaternion::Identity());
    const Vector3 sideways =
        LookRotationWithSameY(Vector3::Zero(), Vector3(-3, -2, 0), Vector3::Up()) * Vector3::Forward();
    EXPECT_NEAR(sideways.x, -1, 1e-5f);
    EXPECT_NEAR(sideways.y, 0, 1e-5f);
}

}  // namespace
}  // namespace mf::MathU
