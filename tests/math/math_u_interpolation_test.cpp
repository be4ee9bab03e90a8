/*
 * Checks the scalar, vector and rotation blending helpers, largely through tables that hold inputs
 * beside results worked out by hand. Much of what the tables settle is where clamping happens: on
 * the blend factor, on the input value, on the result, or not at all. One damping test feeds each
 * result back in as the next start, to show that the outcome depends on elapsed time and not on
 * the number of steps. The tests share no state.
 */
#include "math/math_u_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mf::MathU {
namespace {

// Either range may run downwards, with its minimum above its maximum. The first five fields follow
// the argument order of Remap.
struct RemapCase {
    float inputMin, inputMax, outputMin, outputMax, v;
    float remapped, clamped;
};

TEST(Remap, TableOfRanges) {
    // Each remapped value is outputMin plus the input fraction times the output span. In the last
    // row the fraction is 2.73 / 1.33 = 2.053, and 0.25 - 2.053 * 0.225 = -0.2118, which the
    // clamped form holds at 0.025.
    const RemapCase cases[] = {
        // The HUD fill: a downward input range, timer / cooldown.
        {10, 0, 1, 0, 5, 0.5f, 0.5f},
        {4, 0, 1, 0, 1, 0.25f, 0.25f},
        // Extrapolates past the input range; the clamped form holds the output range.
        {0, 1, 0, 10, 2, 20, 10},
        {0, 1, 0, 10, -0.5f, -5, 0},
        // A downward output range is clamped between its smaller and larger bound.
        {0, 1, 10, 0, 2, -10, 0},
        {0, 1, 10, 0, -1, 20, 10},
        {0, 1, 10, 0, 0.25f, 7.5f, 7.5f},
        // The zoom factor: 1 at a field of view of 60, 0 at 90.
        {60, 90, 1, 0, 60, 1, 1},
        {60, 90, 1, 0, 90, 0, 0},
        {60, 90, 1, 0, 75, 0.5f, 0.5f},
        // The tree's tick interval over its stretch.
        {0.27f, 1.6f, 0.25f, 0.025f, 0.27f, 0.25f, 0.25f},
        {0.27f, 1.6f, 0.25f, 0.025f, 3.0f, -0.2118f, 0.025f},
    };
    for (const RemapCase& c : cases) {
        // Both checks share a row, so the trace prints its inputs with whichever fails.
        SCOPED_TRACE(testing::Message() << "(" << c.inputMin << ", " << c.inputMax << ", " << c.outputMin << ", "
                                        << c.outputMax << ", " << c.v << ")");
        EXPECT_NEAR(Remap(c.inputMin, c.inputMax, c.outputMin, c.outputMax, c.v), c.remapped, 1e-4f);
        EXPECT_NEAR(RemapClamped(c.inputMin, c.inputMax, c.outputMin, c.outputMax, c.v), c.clamped, 1e-4f);
    }
}

TEST(Remap, EmptyInputRangeIsNotARealNumber) {
    // The fraction is 0 / 0 here and 1 / 0 on the next line: not a number, then infinity.
    EXPECT_FALSE(std::isfinite(Remap(1, 1, 0, 10, 1)));
    EXPECT_FALSE(std::isfinite(Remap(1, 1, 0, 10, 2)));
}

TEST(Lerps, TableOfBlends) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Hermite's factor is t * t * (3 - 2t): at 2 it is 4 * -1 = -4, clamped to 0, so the result is
    // the start and not the end. Sinerp at 1/3 uses the sine of 30 degrees and Coserp at 2/3 one
    // minus the cosine of 60, both 0.5.
    const Case cases[] = {
        {"Lerp extrapolates", Lerp(2, 4, 1.5f), 5},
        {"Lerp backwards", Lerp(2, 4, -1), 0},
        {"LerpClamped holds above", LerpClamped(2, 4, 1.5f), 4},
        {"LerpClamped holds below a downward pair", LerpClamped(4, 2, 1.5f), 2},
        {"LerpClamped inside", LerpClamped(4, 2, 0.25f), 3.5f},
        {"InvLerp", InvLerp(2, 6, 5), 0.75f},
        {"InvLerp outside", InvLerp(2, 6, 10), 2},
        {"NormalizeUnclamped", NormalizeUnclamped(15, 10, 20), 0.5f},
        {"NormalizeUnclamped outside", NormalizeUnclamped(25, 10, 20), 1.5f},
        {"Normalize clamps first", Normalize(25, 10, 20), 1},
        {"Normalize clamps below", Normalize(-5, 10, 20), 0},
        {"Denormalize", Denormalize(0.25f, 10, 20), 12.5f},
        {"Denormalize clamps", Denormalize(3, 10, 20), 20},
        {"GetPercentageOfValue", GetPercentageOfValue(250, 12), 30},
        {"Hermite halfway", Hermite(0, 10, 0.5f), 5},
        {"Hermite quarter", Hermite(0, 10, 0.25f), 10 * 0.0625f * 2.5f},
        {"Hermite clamps its blend factor, not its value", Hermite(0, 10, 2), 0},
        {"Sinerp", Sinerp(0, 10, 1.0f / 3), 5},
        {"Coserp", Coserp(0, 10, 2.0f / 3), 5},
        {"Coserp clamps", Coserp(0, 10, 2), 10},
        {"SmoothSin starts at the end value", SmoothSin(0, 10, 0), 10},
        {"SmoothSin quarter", SmoothSin(0, 10, 0.25f), 0},
        {"Berp lands", Berp(0, 10, 1), 10},
        {"SmoothStep", SmoothStep(5, 0, 10), 0.5f},
        {"SmoothStep quarter", SmoothStep(2.5f, 0, 10), 0.15625f},
        {"SmoothStep clamps", SmoothStep(20, 0, 10), 1},
        {"Bounce at 0 (6.28 is not quite two pi)", Bounce(0), std::fabs(std::sin(6.28f))},
        {"Bounce at 1", Bounce(1), 0},
        {"Bounce", Bounce(0.5f), std::fabs(0.5f * std::sin(6.28f * 2.25f))},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
}

TEST(Lerps, VectorInvLerpIsTheFractionAlongTheSegment) {
    // The direction is (4, 0, -4), so an offset along y is perpendicular to it and leaves the
    // fraction unchanged.
    const Vector3 a(1, 2, 3), b(5, 2, -1);
    EXPECT_FLOAT_EQ(InvLerp(a, b, a), 0);
    EXPECT_FLOAT_EQ(InvLerp(a, b, b), 1);
    EXPECT_FLOAT_EQ(InvLerp(a, b, Vector3::LerpUnclamped(a, b, 0.3f)), 0.3f);
    // Off the segment, the foot of the perpendicular counts.
    EXPECT_FLOAT_EQ(InvLerp(a, b, Vector3::LerpUnclamped(a, b, 0.5f) + Vector3(0, 7, 0)), 0.5f);
}

TEST(Clerp, TakesTheShortWayRound) {
    struct Case {
        float start, end, value, expected;
    };
    // From 350 to 10 the raw difference is -340, taken as +20; halfway is 350 + 10 = 360. From 10
    // to 350 it is taken as -20, ending at -10.
    const Case cases[] = {
        {10, 50, 0.5f, 30}, {350, 10, 0.5f, 360},  // forwards through 360, not back through 180
        {10, 350, 0.5f, 0},                        // backwards through 0; not wrapped to 360
        {10, 350, 1, -10},  {170, -170, 0.5f, 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Clerp(c.start, c.end, c.value), c.expected, 1e-4f) << c.start << " -> " << c.end;
}

TEST(Approx, StrictRanges) {
    EXPECT_TRUE(Approx(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(Approx(1.0f, 1.1f, 0.1f));
    EXPECT_TRUE(Approx(Vector3(1, 1, 1), Vector3(1.1f, 1, 1), 0.2f));
    // The points are exactly 1 apart, so a range of 1 rejects them: the limit itself is outside.
    EXPECT_FALSE(Approx(Vector3(1, 1, 1), Vector3(1, 2, 1), 1.0f));
    EXPECT_EQ(CeilNormal(3), 1);
    EXPECT_EQ(CeilNormal(-0.001f), -1);
    EXPECT_EQ(CeilNormal(0), 0);
}

TEST(Decibels, RoundTripAndSilence) {
    // The logarithm of zero is minus infinity, so silence gets a finite floor instead.
    EXPECT_EQ(LinearToDecibel(0), -144);
    EXPECT_FLOAT_EQ(LinearToDecibel(1), 0);
    EXPECT_FLOAT_EQ(LinearToDecibel(10), 20);
    EXPECT_FLOAT_EQ(DecibelToLinear(-20), 0.1f);
    for (float linear : {0.01f, 0.5f, 1.0f, 3.0f})
        EXPECT_NEAR(DecibelToLinear(LinearToDecibel(linear)), linear, 1e-5f * linear);
}

TEST(Damp, FractionLeftAfterOneSecond) {
    // smoothing 0.25: a quarter of the distance is left after one second, however it is split.
    float value = 0;
    // Each step keeps 0.25 to the power 0.1, about 0.87, of the gap, so ten steps keep 0.25 of it.
    // An epsilon of 0 stops snapping from hiding a drift.
    for (int i = 0; i < 10; ++i) value = Damp(value, 100, 0.25f, 0.1f, 0);
    EXPECT_NEAR(value, 75, 1e-3f);
    EXPECT_FLOAT_EQ(Damp(0.0f, 100.0f, 0.25f, 1.0f, 0.0f), 75);
}

TEST(Damp, FloatSnapsOntoTheTargetWithinEpsilon) {
    EXPECT_EQ(Damp(99.0f, 100.0f, 0.5f, 1.0f, 0.6f), 100);    // 99.5 is within 0.6
    EXPECT_EQ(Damp(99.0f, 100.0f, 0.5f, 1.0f, 0.4f), 99.5f);  // and not within 0.4
}

TEST(Damp, OtherTypesUseTheSameFactor) {
    EXPECT_EQ(Damp(Vector2(0, 0), Vector2(4, 8), 0.5f, 1), Vector2(2, 4));
    EXPECT_EQ(Damp(Vector3(0, 0, 0), Vector3(4, 8, -4), 0.5f, 1), Vector3(2, 4, -2));
    EXPECT_EQ(Damp(Vector4(0, 0, 0, 0), Vector4(4, 8, -4, 2), 0.5f, 1), Vector4(2, 4, -2, 1));
    EXPECT_EQ(Damp(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5f, 1), Color(0.5f, 0.25f, 0, 0.5f));
    const Quaternion turned = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion half = Damp(Quaternion::Identity(), turned, 0.5f, 1);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45, Vector3::Up())), 0, 0.05f);
    // A negative time would push the factor below 0; it is clamped, so nothing moves.
    EXPECT_EQ(Damp(Vector3(1, 1, 1), Vector3(5, 5, 5), 0.5f, -1), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace mf::MathU
