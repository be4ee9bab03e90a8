/*
 * Folding, wrapping and smoothed motion are checked against hand-worked values and against
 * properties such as never passing the target. What SmoothDamp carries from one step to the next
 * is the caller's velocity variable: each step reads it and writes it back. A test must therefore
 * hand the same variable to every step of one motion and use a separate one for another motion.
 */
#include "math/scalar_math.h"

#include <gtest/gtest.h>

namespace mf {
namespace {

TEST(PingPong, FoldsBackAndForth) {
    const float length = 0.35f;
    struct Case {
        float t, expected;
    };
    // With length 0.35 a full trip there and back takes 0.7. An input of 0.5 is 0.15 past the
    // turn, so it gives 0.35 - 0.15 = 0.2, and 0.9 is 0.2 into the second trip. Negative input
    // mirrors.
    const Case cases[] = {{0, 0}, {0.2f, 0.2f}, {0.35f, 0.35f}, {0.5f, 0.2f}, {0.7f, 0}, {0.9f, 0.2f}, {-0.1f, 0.1f}};
    for (const Case& c : cases) EXPECT_NEAR(PingPong(c.t, length), c.expected, 1e-5f) << c.t;
    EXPECT_NEAR(Repeat(2.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Repeat(-0.25f, 1), 0.75f, 1e-6f);
}

TEST(SmoothDamp, ApproachesWithoutOvershootAndSettles) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 240; ++frame) {
        value = SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60);
        ASSERT_LE(value, 10);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    EXPECT_NEAR(velocity, 0, 1e-2f);
}

TEST(SmoothDamp, LandsOnTheTargetWhenAStepWouldPassIt) {
    float velocity = 50;  // rushing towards the target
    const float value = SmoothDamp(9.9f, 10, velocity, 0.1f, 0.1f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(velocity, 0);
    // A frame of no time keeps a finite velocity.
    float still = 0;
    EXPECT_EQ(SmoothDamp(10.0f, 10.0f, still, 0.1f, 0.0f), 10);
    EXPECT_EQ(still, 0);
}

TEST(SmoothDamp, VectorFormGlidesAlongTheLine) {
    Vector3 position(0, 0, 0), velocity;
    const Vector3 target(3, 0, 4);
    for (int frame = 0; frame < 300; ++frame) position = SmoothDamp(position, target, velocity, 0.2f, 1.0f / 60);
    EXPECT_NEAR((position - target).Magnitude(), 0, 1e-3f);
    // Stays on the straight line between start and target throughout.
    Vector3 p, v;
    p = SmoothDamp(p, target, v, 0.2f, 1.0f / 60);
    // The target has x : z = 3 : 4, so a point on the line from the origin satisfies 4x = 3z.
    EXPECT_NEAR(p.x * 4 - p.z * 3, 0, 1e-5f);
    // A speed limit caps how far ahead the step aims: maxSpeed * smoothTime.
    Vector3 limited, limitedVelocity;
    limited = SmoothDamp(limited, Vector3(100, 0, 0), limitedVelocity, 0.01f, 0.1f, 5);
    EXPECT_GT(limited.x, 0);
    EXPECT_LE(limited.x, 5 * 0.01f + 1e-6f);
    float scalarVelocity = 0;
    EXPECT_LE(SmoothDamp(0.0f, 100.0f, scalarVelocity, 0.01f, 0.1f, 5), 5 * 0.01f + 1e-6f);
}

}  // namespace
}  // namespace mf
