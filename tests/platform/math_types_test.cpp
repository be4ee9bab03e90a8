/*
 * Checks the rotation, matrix, vector and volume arithmetic against results that can be worked out
 * by hand. Most cases apply an operation to simple axes or small boxes and compare the outcome
 * within a tolerance, while some demand exact equality. The cases share no state, and the one that
 * draws random numbers seeds its own generator. Together they fix the conventions: +x right, +y
 * up, +z forward, column-major matrices, and camera space looking down -z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bounds.h"
#include "platform/matrix4x4.h"
#include "platform/plane.h"
#include "platform/quaternion.h"
#include "platform/random.h"
#include "platform/ray.h"
#include "platform/vector.h"
#include "support/expect_near.h"

namespace mf {
namespace {

using test::ExpectNear;

// Measures the angle between the two rotations instead of comparing components, so rounding noise
// passes. Callers widen the limit for Euler round trips and narrow it where the result should be
// nearly exact.
void ExpectSameRotation(Quaternion a, Quaternion b, float degrees = 0.05f) {
    EXPECT_LE(Quaternion::Angle(a, b), degrees);
}

// ---- Quaternion ---------------------------------------------------------------------------

TEST(QuaternionEuler, SingleAxesTurnTheRightHandedWay) {
    // Each quarter turn carries one axis onto the next in the cycle x, y, z: about z it takes x to
    // y, about x it takes y to z, about y it takes z to x. A flipped sign would give the opposite
    // axis.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
    // Each pair below gives a different answer in any other order.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down());   // x, then y
    // Turning about z first takes right to up, then x takes up to forward. With x first, right
    // would stay put and z would leave it pointing up.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());  // z, then x
    // Here z takes right to up and y leaves up alone. With y first, right would become back, which
    // z cannot move.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up());       // z, then y
}

TEST(QuaternionEuler, EulerAnglesRoundTripAsARotation) {
    // Several entries have x at 90, 270 or -90, where the y and z turns share one axis. Many angle
    // triples then describe the same rotation, so the angles read back may differ from those put
    // in, and only the rebuilt rotation is compared.
    const Vector3 angles[] = {{0, 0, 0},   {10, 20, 30},  {-45, 170, 5}, {80, -30, 200}, {89.9f, 10, 0},
                              {90, 45, 0}, {270, 30, 60}, {-90, 0, 10},  {120, 0, 0},    {0, 359, 181}};
    for (Vector3 a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        const Vector3 back = q.EulerAngles();
        SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z << " -> " << back.x << ", " << back.y
                                        << ", " << back.z);
        for (float component : {back.x, back.y, back.z}) {
            // Every component must lie in the half-open range from 0 up to but not including 360,
            // so an input of -45 can never come back as written.
            EXPECT_GE(component, 0);
            EXPECT_LT(component, 360);
        }
        ExpectSameRotation(Quaternion::Euler(back), q, 0.1f);
    }
}

TEST(QuaternionSlerp, TurnsEvenlyAndClamps) {
    const Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up()));
    // A fraction of 1.5 is clamped to 1 and ends at b, while the unclamped form keeps turning to
    // 1.5 * 90 = 135 degrees.
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.5f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(135, Vector3::Up()));
    // The far-side twin of b is the same orientation: still 45 degrees halfway, not the long way.
    const Quaternion twin{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, twin, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    // Nearly equal rotations take the linear path without dividing by a vanishing sine.
    const Quaternion close = Quaternion::AngleAxis(0.01f, Vector3::Up());
    // Dividing by a sine near zero could give infinities or NaN, and a NaN length fails the check
    // below as well.
    const Quaternion mid = Quaternion::Slerp(a, close, 0.5f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(mid, mid)), 1, 1e-6f);
}

TEST(QuaternionLerp, NormalisedAndShortWay) {
    const Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(60, Vector3::Right());
    // The negated b is the same orientation with all signs flipped, so Lerp has to flip it back
    // before blending or the turn goes the long way round.
    const Quaternion mid = Quaternion::Lerp(a, {-b.x, -b.y, -b.z, -b.w}, 0.5f);
    // Without renormalising, the midpoint of two rotations 60 degrees apart would have a length of
    // cos(15 degrees), giving a dot product of about 0.933 instead of 1.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-6f);
    // A normalised straight blend hits the true angle exactly at the halfway point, which is why
    // this tolerance can be tight.
    ExpectSameRotation(mid, Quaternion::AngleAxis(30, Vector3::Right()), 0.01f);
    ExpectSameRotation(Quaternion::Lerp(a, b, -1), a);
}

TEST(QuaternionBuilders, LookFromToAngleAndRotateTowards) {
    // The list mixes lengths, nearly vertical directions and both exact verticals. For
    // FromToRotation from up, the verticals are the half turn and the zero turn, neither of which
    // has a usable cross product as its axis.
    const Vector3 directions[] = {{1, 0, 0},      {0, 0, -1}, {1, 2, 3}, {0, -1, 0.001f},
                                  {0, 1, 0.001f}, {0, -1, 0}, {0, 1, 0}, {-2, 0.5f, -1}};
    for (Vector3 d : directions) {
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized());
        ExpectNear(Quaternion::FromToRotation(Vector3::Up(), d) * Vector3::Up(), d.Normalized());
    }
    // Looking along a horizontal direction keeps the up axis up.
    ExpectNear(Quaternion::LookRotation(Vector3(3, 0, -4)) * Vector3::Up(), Vector3::Up());
    // Straight down, where up is parallel to the view: still a valid rotation.
    ExpectNear(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down());
    // Opposite vectors leave the axis open, as any perpendicular one gives a valid half turn. Only
    // the place where right lands is checked, so the choice of axis stays free.
    ExpectNear(Quaternion::FromToRotation(Vector3::Right(), Vector3::Left()) * Vector3::Right(), Vector3::Left());

    // The axis has length sqrt(2), so AngleAxis must normalise it for the angle to come out as
    // 100.
    const Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(100, Vector3(0, 1, 1));
    EXPECT_NEAR(Quaternion::Angle(a, b), 100, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30), a), 30, 0.01f);
    // A limit of 200 exceeds the 100 degrees between them, so the turn stops at b instead of
    // passing it.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 200), b);
}

// RotateTowards is Angle, then SlerpUnclamped by the share of the angle allowed; it works the arc
// cosine out once when both rotations are exactly of length one. Turns about the vertical (as a
// walker makes), about any axis, of a length a hair off one, to the far side of the sphere and to
// the same rotation all land on the same floats as the two steps.
TEST(QuaternionBuilders, RotateTowardsLandsWhereAngleAndSlerpTakeItToTheBit) {
    // The fixed seed makes every run try the same pairs, so a failing pair number can be
    // reproduced.
    Random random(7);
    // With y at 0 the view direction is horizontal, which makes this a turn about the vertical.
    auto facing = [&] { return Quaternion::LookRotation({random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)}); };
    auto any = [&] {
        return Quaternion::AngleAxis(random.Range(-180.0f, 180.0f),
                                     {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)});
    };
    auto lengthOf = [](Quaternion q) { return std::sqrt(Quaternion::Dot(q, q)); };
    int unitPairs = 0;
    for (int i = 0; i < 4000; ++i) {
        const Quaternion from = i % 2 ? facing() : any();
        Quaternion to = i % 3 ? facing() : any();
        // The adjustments from here run in order and later ones can override earlier ones. At i =
        // 35 the target is both negated and lengthened; at i = 143 the small turn is made and then
        // replaced by an exact copy of the start.
        if (i % 5 == 0) to = {-to.x, -to.y, -to.z, -to.w};
        if (i % 7 == 0) to = {to.x * 1.0001f, to.y * 1.0001f, to.z * 1.0001f, to.w * 1.0001f};
        // The added turn is at most 0.3 degrees, below the smallest limit of 0.5, so this covers
        // targets that are reached in one step.
        if (i % 11 == 0) to = Quaternion::AngleAxis(random.Range(0.0f, 0.3f), Vector3::Up()) * from;
        if (i % 13 == 0) to = from;
        // Exact comparison with 1 is intended, because the shortcut applies only when both lengths
        // are precisely one. The bool adds 0 or 1 to the count.
        unitPairs += lengthOf(from) == 1 && lengthOf(to) == 1;
        for (const float maxDegrees : {0.5f, 6.0f, 45.0f, 400.0f}) {
            const float angle = Quaternion::Angle(from, to);
            // An angle of 0 expects the target itself and avoids dividing by zero. Otherwise the
            // share is the limit over the angle, at most 1: 90 degrees with a limit of 45 gives
            // 0.5, and a limit of 400 gives 1.
            const Quaternion expected =
                angle == 0 ? to : Quaternion::SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
            const Quaternion got = Quaternion::RotateTowards(from, to, maxDegrees);
            // Comparing bytes allows no rounding difference at all and even tells -0 from 0.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "pair " << i << ", " << maxDegrees << " degrees";
        }
    }
    // Guards against the loop passing without having exercised the shortcut often enough.
    EXPECT_GT(unitPairs, 400) << "the pairs of length exactly one are the shortcut's own";
}

TEST(QuaternionOperators, CompositionAndInverse) {
    const Quaternion q = Quaternion::Euler(20, 50, -30), r = Quaternion::AngleAxis(75, Vector3(1, -2, 0.5f));
    const Vector3 v(0.3f, -1.2f, 2);
    // In a product the right-hand rotation acts first, the same order as applying r and then q to
    // the vector.
    ExpectNear((q * r) * v, q * (r * v));
    ExpectNear(q.Inverse() * (q * v), v);
    // A zero axis has no direction to turn about, so the result is no rotation whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());
}

// ---- Matrix4x4 ----------------------------------------------------------------------------

TEST(Matrix, TrsMovesRotatesAndScalesInThatOrder) {
    // The scale differs per axis so that swapping scale and rotation would show. The point below
    // is scaled to (1, -3, 8) before it is turned and moved.
    const Vector3 t(1, 2, 3), s(2, 3, 4);
    const Quaternion r = Quaternion::Euler(10, 70, -20);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p(0.5f, -1, 2);
    ExpectNear(m.MultiplyPoint3x4(p), r * Vector3::Scale(s, p) + t);
    ExpectNear(m.MultiplyPoint(p), r * Vector3::Scale(s, p) + t);
    // A direction is scaled and turned but not moved, so t is missing from the expected value.
    ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(s, p));
}

TEST(Matrix, InverseUndoesTheMatrix) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(30, 40, 50), Vector3(2, 0.5f, 3)),
        Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 100),
        Matrix4x4::View(Vector3(0, 10, -8), Quaternion::Euler(50, 0, 0)),
        Matrix4x4::Orthographic(-4, 4, -3, 3, 0.1f, 50),
    };
    for (const Matrix4x4& m : matrices) {
        // The perspective matrix has a bottom row other than 0, 0, 0, 1, so an inverse that
        // assumed a plain move, turn and scale would fail on it.
        const Matrix4x4 product = m * m.Inverse();
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(product.At(row, col), row == col ? 1 : 0, 1e-4f);
    }
    // A singular matrix gives the identity rather than infinities.
    Matrix4x4 flat = Matrix4x4::TRS(Vector3::Zero(), Quaternion::Identity(), Vector3(1, 0, 1));
    // The zero y scale makes the determinant 0. Dividing by it would yield infinities or NaN, and
    // isfinite rejects both.
    const Matrix4x4 inverse = flat.Inverse();
    for (float element : inverse.m) EXPECT_TRUE(std::isfinite(element));
}

TEST(Matrix, IsColumnMajor) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(7, 8, 9), Quaternion::Identity(), Vector3::One());
    // Element (row, col) sits at col * 4 + row, so the translation in column 3 fills slots 12, 13
    // and 14. Row-major storage would have it in 3, 7 and 11.
    EXPECT_EQ(m.m[12], 7);
    EXPECT_EQ(m.m[13], 8);
    EXPECT_EQ(m.m[14], 9);
    EXPECT_EQ(m.At(0, 3), 7);
    EXPECT_EQ(m.Transposed().At(3, 0), 7);
}

TEST(Matrix, ViewAndPerspectiveMapTheFrustumToClipSpace) {
    const Vector3 eye(0, 5, -10);
    const Quaternion look = Quaternion::LookRotation(Vector3(0, -5, 10));
    const Matrix4x4 view = Matrix4x4::View(eye, look);
    const Vector3 forward = look * Vector3::Forward();
    // The camera looks down -z in view space.
    ExpectNear(view.MultiplyPoint3x4(eye + forward * 4), Vector3(0, 0, -4), 1e-4f);
    ExpectNear(view.MultiplyPoint3x4(eye + (look * Vector3::Right()) * 2), Vector3(2, 0, 0), 1e-4f);

    const float nearPlane = 0.3f, farPlane = 100;
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 2, nearPlane, farPlane);
    const Matrix4x4 viewProjection = projection * view;
    // MultiplyPoint divides by w, which a perspective matrix needs. Depth then runs from -1 at the
    // near plane to 1 at the far plane.
    EXPECT_NEAR(viewProjection.MultiplyPoint(eye + forward * nearPlane).z, -1, 1e-3f);
    EXPECT_NEAR(viewProjection.MultiplyPoint(eye + forward * farPlane).z, 1, 1e-3f);
    // A point on the top edge of a 60 degree view, 10 units ahead, lands at y = 1.
    const float halfHeight = 10 * std::tan(30 * 3.14159265f / 180);
    // The 60 degrees span the full vertical view, so half of it gives 10 * tan(30 degrees), about
    // 5.77 units above the centre line.
    const Vector3 topEdge = eye + forward * 10 + (look * Vector3::Up()) * halfHeight;
    EXPECT_NEAR(viewProjection.MultiplyPoint(topEdge).y, 1, 1e-4f);
    // With an aspect of 2 the right edge is twice as far out.
    const Vector3 rightEdge = eye + forward * 10 + (look * Vector3::Right()) * (2 * halfHeight);
    EXPECT_NEAR(viewProjection.MultiplyPoint(rightEdge).x, 1, 1e-4f);
}

// ---- Vectors ------------------------------------------------------------------------------

TEST(VectorSlerp, TurnsTheDirectionAndBlendsTheLength) {
    const Vector3 a(2, 0, 0), b(0, 4, 0);
    const Vector3 half = Vector3::Slerp(a, b, 0.5f);
    // Length and direction are blended apart: halfway between 2 and 4 is 3, at 45 degrees. A
    // straight blend would give (1, 2, 0), whose length is only about 2.24.
    EXPECT_NEAR(half.Magnitude(), 3, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, a), 45, 1e-3f);
    const Vector3 third = Vector3::Slerp(a, b, 1.0f / 3);
    EXPECT_NEAR(third.Magnitude(), 2 + 2.0f / 3, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(third, a), 30, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(a, b, 0), a);
    ExpectNear(Vector3::Slerp(a, b, 1), b);
    ExpectNear(Vector3::Slerp(a, b, 3), b);  // clamped
}

TEST(VectorSlerp, ParallelAndZeroVectorsBlendLinearly) {
    // The animals' breathing: a scale between 100 % and 112.5 %.
    const Vector3 size(0.8f, 0.8f, 0.8f);
    ExpectNear(Vector3::Slerp(size, size * 1.125f, 0.5f), size * 1.0625f);
    // A zero vector has no direction to turn from, so both components and length simply scale.
    ExpectNear(Vector3::Slerp(Vector3::Zero(), Vector3(0, 6, 0), 0.5f), Vector3(0, 3, 0));
    ExpectNear(Vector3::Slerp(Vector3(5, 5, 0), Vector3::Zero(), 0.2f), Vector3(4, 4, 0));
}

TEST(VectorSlerp, OppositeCanvasPositionsStayOnTheCanvas) {
    const Vector3 left(-300, 0, 0), right(600, 0, 0);
    for (float t : {0.25f, 0.5f, 0.75f}) {
        // Opposite vectors do not define a plane to turn in. The turn has to stay in the xy plane,
        // since one through z would lift the position off the canvas, while the length still grows
        // evenly, to 375 at a quarter.
        const Vector3 p = Vector3::Slerp(left, right, t);
        EXPECT_NEAR(p.z, 0, 1e-3f);
        EXPECT_NEAR(p.Magnitude(), 300 + 300 * t, 1e-2f);
    }
    ExpectNear(Vector3::Slerp(left, right, 1), right, 1e-2f);
}

TEST(Vectors, BasicsThatCallersLeanOn) {
    // Normalising zero must return zero, not the NaN that dividing by its length would give.
    EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
    ExpectNear(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3(1, 1, 0)), 45, 1e-4f);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    // The target is 1 away and the step is 3, so the move ends on the target without overshooting.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
    ExpectNear(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
    // This order fixes the handedness that triangle winding and normals depend on; swapping the
    // operands would give back.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2), Vector3::One());
    // The digits are read as red, green, blue, each divided by 255, so 0x80 becomes 128 / 255.
    EXPECT_EQ(Color::Hex(0xFF8000), Color(1, 128 / 255.0f, 0));
}

// ---- Bounds, ray, plane -------------------------------------------------------------------

TEST(Bounds, CentreExtentsMinMax) {
    const Bounds b(Vector3(1, 2, 3), Vector3(4, 6, 8));  // centre and full size
    EXPECT_EQ(b.extents, Vector3(2, 3, 4));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 5, 7));
    EXPECT_EQ(b.Size(), Vector3(4, 6, 8));
    EXPECT_EQ(Bounds::FromMinMax(Vector3(-1, -1, -1), Vector3(3, 5, 7)), b);
    EXPECT_TRUE(b.Contains(Vector3(3, 5, 7)));  // faces count
    EXPECT_TRUE(b.Contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(b.Contains(Vector3(3.01f, 0, 0)));
}

TEST(Bounds, EncapsulateAndExpand) {
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    b.Encapsulate(Vector3(4, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(4, 1, 1));
    // The added box reaches from 9.5 to 10.5 in y, so only the top of the bounds moves.
    b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.Max(), Vector3(4, 10.5f, 1));
    // The amount is added to the full size, so each face moves out by 1: the top goes from 10.5 to
    // 11.5.
    b.Expand(2);
    EXPECT_EQ(b.Max(), Vector3(5, 11.5f, 2));
    // Only x lies outside, 8 against a face at 5, so the squared distance is 3 * 3 = 9.
    EXPECT_NEAR(b.SqrDistance(Vector3(8, 0, 0)), 9, 1e-5f);
    EXPECT_EQ(b.ClosestPoint(Vector3(0, 0, 0)), Vector3(0, 0, 0));
}

TEST(Bounds, IntersectsOverlapsAndTouches) {
    const Bounds a(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching faces
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3::Zero(), Vector3(0.1f, 0.1f, 0.1f))));  // inside
}

TEST(Bounds, RayIntersection) {
    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float distance;
    };
    // The box spans z from 9 to 11. The slanted ray must fall 4 and advance 4 to touch its edge, a
    // path of 4 * sqrt(2). The ray along the face has zero x and y direction, so a slab test has
    // to handle those axes without letting 0 / 0 decide the result.
    const Case cases[] = {
        {"straight at it", Ray(Vector3::Zero(), Vector3::Forward()), true, 9},
        {"away from it", Ray(Vector3::Zero(), Vector3::Back()), false, 0},
        {"beside it", Ray(Vector3(3, 0, 0), Vector3::Forward()), false, 0},
        {"from inside", Ray(Vector3(0, 0, 10), Vector3::Up()), true, 0},
        {"slanted", Ray(Vector3(0, 5, 5), Vector3(0, -1, 1)), true, 4 * std::sqrt(2.0f)},
        {"parallel along a face", Ray(Vector3(1, 0, 0), Vector3::Forward()), true, 9},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a hit that never writes its distance fail, even where 0 is
        // expected. After a miss the value is not checked.
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        }
    }
}

TEST(Ray, NormalisesItsDirection) {
    const Ray ray(Vector3(1, 1, 1), Vector3(0, 0, 5));
    EXPECT_EQ(ray.direction, Vector3::Forward());
    // Distances along a ray are in world units because the direction has length one; with the raw
    // direction this point would be at z = 16.
    EXPECT_EQ(ray.GetPoint(3), Vector3(1, 1, 4));
}

TEST(Plane, DistancesAndRaycast) {
    const Plane ground(Vector3::Up(), Vector3(0, 2, 0));
    // The stored distance is the plane's height along its normal, so a point's signed distance is
    // its height minus 2: 7 gives 5 and -1 gives -3.
    EXPECT_FLOAT_EQ(ground.distance, 2);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 7, 1)), 5);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, -1, 1)), -3);
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(5, 7, 1)), Vector3(5, 2, 1));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)), enter));
    // The ray drops 1 for every sqrt(2) travelled, and it has 8 to fall from 10 to the plane at 2.
    EXPECT_NEAR(enter, 8 * std::sqrt(2.0f), 1e-4f);
    // A ray leaving the plane misses it, and so does the parallel one below, which would otherwise
    // divide by zero.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Up()), enter));
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Right()), enter));
}

}  // namespace
}  // namespace mf
