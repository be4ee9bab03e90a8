/*
 * Checks the geometric helpers: ordering and picking points by distance, projecting onto lines and
 * planes, growing a box, sampling a disc, blending matrices and tracing a spiral. Each test builds
 * its own inputs and shares no state with the others. The disc test draws from a fixed seed, so
 * its statistics repeat from run to run.
 */
#include "math/math_u_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/expect_near.h"

namespace mf::MathU {
namespace {

using test::ExpectNear;

TEST(DistanceComparer, OrdersByDistanceFromItsPoint) {
    const Vector3 from(1, 0, 1);
    const DistanceComparer comparer = GetDistanceComparer(from);
    EXPECT_EQ(comparer.Compare(from, from), 0);
    EXPECT_LT(comparer.Compare(Vector3(1, 0, 2), Vector3(4, 0, 1)), 0);
    EXPECT_GT(comparer.Compare(Vector3(4, 0, 1), Vector3(1, 0, 2)), 0);
    EXPECT_EQ(comparer.Compare(Vector3(2, 0, 1), Vector3(1, 0, 0)), 0);  // equally far

    // The distances are about 5.66, 0.5, 4 and 2, so the sorted order is second, fourth, third,
    // first.
    std::vector<Vector3> points = {{5, 0, 5}, {1, 0, 1.5f}, {-3, 0, 1}, {1, 2, 1}};
    std::sort(points.begin(), points.end(), comparer);
    EXPECT_EQ(points, (std::vector<Vector3>{{1, 0, 1.5f}, {1, 2, 1}, {-3, 0, 1}, {5, 0, 5}}));
}

// std::sort needs a strict weak ordering, and a plain less-than on distances breaks that once one
// is not a number, because it compares false with all the others. A fixed place at the front keeps
// the order consistent.
TEST(DistanceComparer, NotANumberSortsFirst) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DistanceComparer comparer(Vector3::Zero());
    const Vector3 broken(nan, 0, 0);
    EXPECT_LT(comparer.Compare(broken, Vector3(1, 0, 0)), 0);
    EXPECT_GT(comparer.Compare(Vector3(1, 0, 0), broken), 0);
    EXPECT_EQ(comparer.Compare(broken, broken), 0);
    std::vector<Vector3> points = {{3, 0, 0}, broken, {1, 0, 0}};
    std::sort(points.begin(), points.end(), comparer);
    EXPECT_TRUE(std::isnan(points[0].x));
    EXPECT_EQ(points[1], Vector3(1, 0, 0));
}

TEST(GetClosestVector, NearestFirstOfEqualsZeroWhenEmpty) {
    const std::vector<Vector3> destinations = {{5, 0, 0}, {0, 2, 0}, {0, -2, 0}, {3, 3, 3}};
    // Two destinations are 2 away; the earlier one in the list wins.
    EXPECT_EQ(GetClosestVector(Vector3::Zero(), destinations), Vector3(0, 2, 0));
    EXPECT_EQ(GetClosestVector(Vector3(4, 0, 0), destinations), Vector3(5, 0, 0));
    // An empty list gives the origin, which a caller cannot tell from a destination that lies
    // there.
    EXPECT_EQ(GetClosestVector(Vector3(1, 1, 1), {}), Vector3::Zero());
}

TEST(Lines, NearestPoints) {
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    ExpectNear(NearestPointLine(a, b, Vector3(3, 5, 1)), Vector3(3, 0, 0));
    ExpectNear(NearestPointLine(a, b, Vector3(-4, 5, 0)), Vector3(-4, 0, 0));
    ExpectNear(NearestPointSegment(a, b, Vector3(-4, 5, 0)), a);
    ExpectNear(NearestPointSegment(a, b, Vector3(14, -1, 0)), b);
    ExpectNear(NearestPointSegment(a, b, Vector3(7, 2, 2)), Vector3(7, 0, 0));
}

TEST(Planes, ProjectPointOnPlaneLandsOnThePlane) {
    const Plane plane(Vector3(0, 2, 0), 3.0f);  // y = 3
    ExpectNear(ProjectPointOnPlane(Vector3(1, 10, -2), plane), Vector3(1, 3, -2));
    const Plane tilted(Vector3(1, 1, 0), Vector3(2, 0, 0));
    // The plane is x + y = 2; the point exceeds it by 7, so it moves back 3.5 on both x and y, to
    // (1.5, 0.5, 7).
    const Vector3 projected = ProjectPointOnPlane(Vector3(5, 4, 7), tilted);
    EXPECT_NEAR(tilted.GetDistanceToPoint(projected), 0, 1e-5f);
    EXPECT_NEAR(projected.z, 7, 1e-5f);
}

TEST(NegativeBounds, ContainsNothingAndBecomesTheFirstPoint) {
    // The corners start inverted, so the first point replaces both and leaves a box of zero size.
    // A box that started at zero size around the origin would keep the origin inside it.
    Bounds bounds = NegativeBounds();
    EXPECT_EQ(bounds.Min().x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(bounds.Max().y, -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(bounds.Contains(Vector3::Zero()));
    bounds.Encapsulate(Vector3(1, 2, 3));
    EXPECT_EQ(bounds.center, Vector3(1, 2, 3));
    EXPECT_EQ(bounds.extents, Vector3::Zero());
    bounds.Encapsulate(Vector3(3, 2, -1));
    EXPECT_EQ(bounds.Min(), Vector3(1, 2, -1));
    EXPECT_EQ(bounds.Max(), Vector3(3, 2, 3));
}

TEST(VectorFromAngle, EachAxisPair) {
    const float angle = 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    EXPECT_EQ(VectorFromAngle(angle, AxisCombination::XY), Vector3(c, s, 0));
    EXPECT_EQ(VectorFromAngle(angle, AxisCombination::YZ), Vector3(0, s, c));
    EXPECT_EQ(VectorFromAngle(angle, AxisCombination::XZ), Vector3(c, 0, s));
    // A value matching none of the pairs above falls back to the XY result.
    EXPECT_EQ(VectorFromAngle(angle, static_cast<AxisCombination>(7)), Vector3(c, s, 0));
}

TEST(RandomInsideRadius, UniformOverTheFlatUnitDisc) {
    Random random(42);
    constexpr int kDraws = 20000;
    double sumSquaredRadius = 0;
    int insideHalfRadius = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 p = RandomInsideRadius(random);
        ASSERT_EQ(p.y, 0);
        const float r2 = p.x * p.x + p.z * p.z;
        ASSERT_LE(r2, 1.0f + 1e-6f);
        sumSquaredRadius += r2;
        // Comparing squares avoids a root: 0.25 is 0.5 squared. Drawing the radius itself evenly
        // would put half of the points here, not a quarter.
        if (r2 < 0.25f) ++insideHalfRadius;
    }
    // Uniform by area: the mean squared radius is 1/2 and a quarter of the points lie within r = 0.5.
    EXPECT_NEAR(sumSquaredRadius / kDraws, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(insideHalfRadius) / kDraws, 0.25, 0.015);
}

TEST(MatrixLerp, BlendsEveryElementWithAClampedFactor) {
    const Matrix4x4 from = Matrix4x4::Identity();
    const Matrix4x4 to = Matrix4x4::TRS(Vector3(4, 8, 12), Quaternion::Identity(), Vector3(3, 3, 3));
    const Matrix4x4 half = MatrixLerp(from, to, 0.5f);
    // Element by element: (1 + 3) / 2 = 2 on the diagonal and (0 + 8) / 2 = 4 in the translation
    // column.
    EXPECT_FLOAT_EQ(half.At(0, 0), 2);
    EXPECT_FLOAT_EQ(half.At(1, 3), 4);
    EXPECT_FLOAT_EQ(half.At(3, 3), 1);
    const Matrix4x4 beyond = MatrixLerp(from, to, 2);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(beyond.m[i], to.m[i]);
}

TEST(SpiralInDirection, WindsOutwards) {
    EXPECT_EQ(SpiralInDirection(Vector3(1, 2, 3), 0), Vector3(1, 2, 3));
    const float t = 2;
    ExpectNear(SpiralInDirection(Vector3(1, 2, 3), t), Vector3(1 + t * std::sin(t), 2 + t * std::cos(t), 3.2f));
}

}  // namespace
}  // namespace mf::MathU
