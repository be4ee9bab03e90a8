/*
 * Checks KeyframeCurve::Evaluate against hand-computed points of a cubic through keys that each
 * hold a time, a value, an arriving slope and a leaving slope. Between keys the slopes shape the
 * curve; outside them the nearest end value holds. The remaining cases cover unsorted keys, steps,
 * a single key and none.
 */
#include "platform/keyframe_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mf {
namespace {

TEST(KeyframeCurve, FlatTangentsBetweenZeroAndOneGiveTheCubicEase) {
    const KeyframeCurve curve = KeyframeCurve::EaseInOut(0, 0, 1, 1);
    // Steps of 0.125 are exact in binary, so the loop does reach 1.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
        EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << "t " << t;
    }
}

TEST(KeyframeCurve, HoldsTheEndValuesOutsideTheKeys) {
    const KeyframeCurve curve = KeyframeCurve::EaseInOut(2, 5, 4, 9);
    EXPECT_EQ(curve.Evaluate(-100), 5);
    EXPECT_EQ(curve.Evaluate(2), 5);
    EXPECT_EQ(curve.Evaluate(4), 9);
    EXPECT_EQ(curve.Evaluate(1e9f), 9);
    // NaN is neither before nor after a key, and reads as the first value.
    EXPECT_EQ(curve.Evaluate(NAN), 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 7);
}

TEST(KeyframeCurve, TangentsScaleWithTheSegmentLength) {
    // Slope 1 on a segment of length 10 from 0 to 10 is a straight line.
    const KeyframeCurve line = KeyframeCurve::Linear(0, 0, 10, 10);
    for (float t : {1.0f, 2.5f, 7.0f, 9.9f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-5f);
    // Arriving at the end key on a falling slope means the curve came down from above it.
    const KeyframeCurve overshoot{{0, 0, 0, 0}, {1, 1, -4, 0}};
    // At 0.9 the value term gives 0.972 and the slope term -4 times -0.081, or 0.324, so the curve
    // stands near 1.296.
    EXPECT_GT(overshoot.Evaluate(0.9f), 1.0f);
}

TEST(KeyframeCurve, PicksTheSegmentOfManyKeysWhateverTheirOrder) {
    // Keys are given out of order, so the segments checked below exist only if the curve sorts
    // them by time.
    KeyframeCurve curve{{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}};
    curve.AddKey({3, 0, 0, 0});
    ASSERT_EQ(curve.Keys().size(), 4u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
}

TEST(KeyframeCurve, InfiniteTangentHoldsTheEarlierKey) {
    const KeyframeCurve steps{{0, 1, 0, INFINITY}, {1, 2, 0, 0}};
    EXPECT_EQ(steps.Evaluate(0.99f), 1);
    EXPECT_EQ(steps.Evaluate(1), 2);
}

TEST(KeyframeCurve, EmptyReadsZeroAndOneKeyReadsItsValue) {
    EXPECT_EQ(KeyframeCurve().Evaluate(0.5f), 0);
    const KeyframeCurve single{{3, 7, 1, 1}};
    EXPECT_EQ(single.Evaluate(-1), 7);
    EXPECT_EQ(single.Evaluate(10), 7);
}

}  // namespace
}  // namespace mf
