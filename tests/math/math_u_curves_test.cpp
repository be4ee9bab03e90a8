/*
 * Pins down the cubic curve helpers and the jump arc with points worked out by hand. The form with
 * two explicit control points is checked against its weights, and shorter forms are compared with
 * it by building the control points they imply, so a change to the explicit form can show in
 * several tests at once. The curve tests share one pair of ends from the fixture; the parabola and
 * component tests bring their own vectors.
 */
#include "math/math_u_curves.h"

#include <gtest/gtest.h>

#include "math/more_maths.h"
#include "math/vector_extensions.h"
#include "support/expect_near.h"

namespace mf {
namespace {

using test::ExpectNear;

class BlerpTest : public testing::Test {
protected:
    const Vector3 start{1, 0, -2};
    const Vector3 end{9, 4, 6};
};

TEST_F(BlerpTest, EveryFormStartsAndEndsOnItsEnds) {
    using Curve = Vector3 (*)(Vector3, Vector3, float);
    // Lambdas without captures convert to plain function pointers, so overloads with different
    // parameter lists fit in one table. A new form needs only a new row here.
    const Curve curves[] = {
        [](Vector3 a, Vector3 b, float t) { return MathU::Blerp(a, b, Vector3(0, 7, 0), Vector3(3, -1, 2), t); },
        [](Vector3 a, Vector3 b, float t) { return MathU::Blerp(a, b, 5.0f, t); },
        [](Vector3 a, Vector3 b, float t) { return MathU::Blerp(a, 2.5f, b, t); },
        [](Vector3 a, Vector3 b, float t) { return MoreMaths::Blerp(a, b, t); },
        [](Vector3 a, Vector3 b, float t) { return MoreMaths::Blerp(a, b, 5.0f, t); },
        [](Vector3 a, Vector3 b, float t) { return MoreMaths::Blerp(a, b, Vector3(0, 7, 0), Vector3(3, -1, 2), t); },
    };
    for (Curve curve : curves) {
        EXPECT_EQ(curve(start, end, 0), start);
        EXPECT_EQ(curve(start, end, 1), end);
    }
}

TEST_F(BlerpTest, TwoControlPointsWeighTheBernsteinWay) {
    const Vector3 c1(0, 8, 0), c2(4, 8, 4);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
    ExpectNear(MathU::Blerp(start, end, c1, c2, 0.5f), (start + end) * 0.125f + (c1 + c2) * 0.375f);
    // t is not clamped: past 1 the curve runs on.
    EXPECT_GT(MathU::Blerp(start, end, c1, c2, 1.2f).x, end.x);
}

TEST_F(BlerpTest, HeightFormsPlaceTheirControlPointsAtQuarters) {
    const Vector3 quarter = Vector3::LerpUnclamped(start, end, 0.25f);
    const Vector3 threeQuarters = Vector3::LerpUnclamped(start, end, 0.75f);
    // A height after both ends is absolute: the control points at heights 1 and 3 are both set to
    // 5.
    ExpectNear(MathU::Blerp(start, end, 5.0f, 0.3f), MathU::Blerp(start, end, VectorExtensions::WithY(quarter, 5),
                                                                  VectorExtensions::WithY(threeQuarters, 5), 0.3f));
    const Vector3 lift(0, 2.5f, 0);
    // A height between the ends is relative: the same points rise by 2.5, to 3.5 and 5.5.
    ExpectNear(MathU::Blerp(start, 2.5f, end, 0.3f),
               MathU::Blerp(start, end, quarter + lift, threeQuarters + lift, 0.3f));
    ExpectNear(MoreMaths::Blerp(start, end, 5.0f, 0.3f), MathU::Blerp(start, end, 5.0f, 0.3f));
}

TEST_F(BlerpTest, StraightFormStaysOnTheLineWithEasedPace) {
    ExpectNear(MoreMaths::Blerp(start, end, 0.5f), (start + end) * 0.5f);
    // With control points at the quarters the path stays on the line, but the pace eases in:
    // at t = 0.1 it has covered 3(0.81)(0.1)(0.25) + 3(0.9)(0.01)(0.75) + 0.001 = 0.082 of the way.
    ExpectNear(MoreMaths::Blerp(start, end, 0.1f), Vector3::LerpUnclamped(start, end, 0.082f));
}

TEST(Parabola, PeaksAtHalfwayAndClampsOnlyTheGroundTrack) {
    const Vector3 a(0, 1, 0), b(10, 3, -4);
    EXPECT_EQ(MathU::Parabola(a, b, 5, 0), a);
    EXPECT_EQ(MathU::Parabola(a, b, 5, 1), b);
    const Vector3 top = MathU::Parabola(a, b, 5, 0.5f);
    EXPECT_FLOAT_EQ(top.x, 5);
    EXPECT_FLOAT_EQ(top.z, -2);
    EXPECT_FLOAT_EQ(top.y, 2 + 5);
    // Past the end the track stays at b while the arc dips below it.
    const Vector3 past = MathU::Parabola(a, b, 5, 1.5f);
    EXPECT_FLOAT_EQ(past.x, 10);
    // The arc term at 1.5 is -45 + 30 = -15, so the height is 3 - 15 = -12.
    EXPECT_FLOAT_EQ(past.y, 3 + (-4 * 5 * 2.25f + 4 * 5 * 1.5f));
    const Vector2 flat = MathU::Parabola(Vector2(0, 0), Vector2(4, 0), 2, 0.5f);
    EXPECT_EQ(flat, Vector2(2, 2));
}

TEST(VectorExtensions, ReplaceOneComponent) {
    const Vector3 v(1, 2, 3);
    EXPECT_EQ(VectorExtensions::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::WithZ(v, 9), Vector3(1, 2, 9));
}

}  // namespace
}  // namespace mf
