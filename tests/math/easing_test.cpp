/*
 * Checks the easing curves, their derivatives and the lookups that turn an Ease value into a
 * function. A single table gives each kind its float and Vector3 forms, its derivatives and its
 * known end values, and the broad tests loop over that table. Its rows have to follow the
 * enumeration, which the first test makes sure of. The other tests pin single points that a loop
 * cannot express, such as clamping, overshoot and jumps. The table is constant once built, so the
 * tests do not depend on their order.
 */
#include "math/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace mf::MathU {
namespace {

// How a kind's derivative relates to d/dv of its ease.
enum class Rate { PerValue, PerDoubledTime, None };

// One row of the table. The scoped trace in the loops prints the name, so a failure tells which
// kind it belongs to.
struct EaseCase {
    const char* name;
    Ease kind;
    FloatEasingFunction ease;
    Vector3EasingFunction ease3;
    // Null, like derivative3, for a kind that has no derivative; loops have to check before
    // calling it.
    FloatEasingFunction derivative;
    Vector3EasingFunction derivative3;
    float f0;  // normalised curve at 0 and 1
    float f1;
    // PerDoubledTime marks in-out kinds whose derivative is taken by u = 2v, which is half the
    // slope by v. EaseInOutQuad from 0 to 1 is 2v * v in its first half, with slope 4v = 1 at v =
    // 0.25, while its derivative function gives 0.5 there.
    Rate rate;
    bool circular;  // NaN where the root's argument is negative
};

// The name is used as text, as an enum value, as a function and, with D added, as the derivative.
// The float and Vector3 forms share a name, so the type of the field being filled picks the
// overload.
#define MF_CASE(name, f0, f1, rate, circ) \
    EaseCase { #name, Ease::name, name, name, name##D, name##D, f0, f1, Rate::rate, circ }

// Two to the power of -10, or 1/1024. Being a power of two it is exact in float.
const float kTwoPowMinus10 = 0.0009765625f;

const std::vector<EaseCase>& AllEases() {
    // Built on the first call and then shared, so callers may keep references into it.
    // EaseInOutCustomBack is written out by hand because it has no derivative for the macro to
    // name.
    static const std::vector<EaseCase> cases = {
        MF_CASE(EaseInQuad, 0, 1, PerValue, false),
        MF_CASE(EaseOutQuad, 0, 1, PerValue, false),
        MF_CASE(EaseInOutQuad, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInCubic, 0, 1, PerValue, false),
        MF_CASE(EaseOutCubic, 0, 1, PerValue, false),
        MF_CASE(EaseInOutCubic, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInQuart, 0, 1, PerValue, false),
        MF_CASE(EaseOutQuart, 0, 1, PerValue, false),
        MF_CASE(EaseInOutQuart, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInQuint, 0, 1, PerValue, false),
        MF_CASE(EaseOutQuint, 0, 1, PerValue, false),
        MF_CASE(EaseInOutQuint, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInSine, 0, 1, PerValue, false),
        MF_CASE(EaseOutSine, 0, 1, PerValue, false),
        MF_CASE(EaseInOutSine, 0, 1, PerValue, false),
        MF_CASE(EaseInExpo, kTwoPowMinus10, 1, PerValue, false),
        MF_CASE(EaseOutExpo, 0, 1 - kTwoPowMinus10, PerValue, false),
        MF_CASE(EaseInOutExpo, kTwoPowMinus10 / 2, 1 - kTwoPowMinus10 / 2, PerDoubledTime, false),
        MF_CASE(EaseInCirc, 0, 1, PerValue, true),
        MF_CASE(EaseOutCirc, 0, 1, PerValue, true),
        MF_CASE(EaseInOutCirc, 0, 1, PerDoubledTime, true),
        MF_CASE(Linear, 0, 1, PerValue, false),
        MF_CASE(Spring, 0, 1, PerValue, false),
        MF_CASE(EaseInBounce, 0, 1, PerValue, false),
        MF_CASE(EaseOutBounce, 0, 1, PerValue, false),
        MF_CASE(EaseInOutBounce, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInBack, 0, 1, PerValue, false),
        MF_CASE(EaseOutBack, 0, 1, PerValue, false),
        MF_CASE(EaseInOutBack, 0, 1, PerDoubledTime, false),
        MF_CASE(EaseInElastic, 0, 1, PerValue, false),
        MF_CASE(EaseOutElastic, 0, 1, PerValue, false),
        MF_CASE(EaseInOutElastic, 0, 1, PerDoubledTime, false),
        EaseCase{"EaseInOutCustomBack", Ease::EaseInOutCustomBack, EaseInOutCustomBack, EaseInOutCustomBack, nullptr,
                 nullptr, 0, 1, Rate::None, false},
    };
    return cases;
}
#undef MF_CASE

TEST(EasingTable, CoversEveryKindInEnumerationOrder) {
    const auto& cases = AllEases();
    // An ASSERT, so that a table that is too short stops the test before the loop reads past its
    // end.
    ASSERT_EQ(static_cast<int>(cases.size()), kEaseCount);
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(static_cast<int>(cases[i].kind), i) << cases[i].name;
}

TEST(Easing, EndPointsOfEveryKind) {
    // A start other than 0 and a change other than 1 catch a curve that forgets to add the one or
    // multiply by the other. EaseInExpo at 0, for example, has to give 2 + 5 / 1024.
    const float start = 2, end = 7, change = end - start;
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease(start, end, 0), start + change * c.f0, 1e-5f);
        EXPECT_NEAR(c.ease(start, end, 1), start + change * c.f1, 1e-5f);
        // Over the unit range the result is the normalised curve itself, so the tolerance can be
        // tighter.
        EXPECT_NEAR(c.ease(0, 1, 0), c.f0, 1e-7f);
        EXPECT_NEAR(c.ease(0, 1, 1), c.f1, 1e-6f);
    }
}

TEST(Easing, ExponentialKindsHaveNoExactEnds) {
    // The curve is 2 to the power of 10 * (v - 1), which at v = 0 is 2 to the power of -10 and not
    // 0. The in-out form spends half the change on each half, so it misses by half as much.
    EXPECT_FLOAT_EQ(EaseInExpo(0.0f, 1.0f, 0.0f), 0.0009765625f);
    EXPECT_FLOAT_EQ(EaseOutExpo(0.0f, 1.0f, 1.0f), 0.9990234375f);
    EXPECT_FLOAT_EQ(EaseInOutExpo(0.0f, 1.0f, 0.0f), 0.00048828125f);
    EXPECT_FLOAT_EQ(EaseInOutExpo(0.0f, 1.0f, 1.0f), 1 - 0.00048828125f);
}

TEST(Easing, ElasticKindsPinTheirEndsExactly) {
    // Ends the formulas would only approach; -2.5 and 4.25 are exact in float, so start + c is too.
    const float start = -2.5f, end = 4.25f;
    // The names are overloaded for float and Vector3, so each one is wrapped in the float type to
    // say which is meant.
    for (FloatEasingFunction ease : {FloatEasingFunction{EaseInElastic}, FloatEasingFunction{EaseOutElastic},
                                     FloatEasingFunction{EaseInOutElastic}}) {
        EXPECT_EQ(ease(start, end, 0), start);
        EXPECT_EQ(ease(start, end, 1), end);
    }
    // Just inside the ends the curve is already swinging, not pinned.
    EXPECT_NE(EaseOutElastic(0.0f, 1.0f, 0.05f), 0.0f);
}

TEST(Easing, SpecialPoints) {
    struct Point {
        const char* what;
        float actual;
        float expected;
        float tolerance;
    };
    // A tolerance of 0 asks for the exact value. Some of the numbers by hand: InQuad at 2 is 10 *
    // 2 * 2 = 40; the first bounce arc tops out at 7.5625 / (2.75 * 2.75) = 1; OutSine at a third
    // is the sine of 30 degrees; OutBack at a half is 1 + 0.25 * (1.70158 - 2.70158 * 0.5) =
    // 1.0876975.
    const Point points[] = {
        {"Linear clamps above", Linear(0.0f, 10.0f, 1.5f), 10, 0},
        {"Linear clamps below", Linear(0.0f, 10.0f, -1.0f), 0, 0},
        {"InQuad extrapolates", EaseInQuad(0.0f, 10.0f, 2.0f), 40, 1e-5f},
        {"OutBounce lands", EaseOutBounce(0.0f, 1.0f, 1.0f), 1, 1e-6f},
        {"InOutBack halfway", EaseInOutBack(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f},
        {"InOutQuad halfway", EaseInOutQuad(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f},
        {"InOutSine halfway", EaseInOutSine(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f},
        {"InOutBounce halfway", EaseInOutBounce(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f},
        {"OutBounce first arc top", EaseOutBounce(0.0f, 1.0f, 1 / 2.75f), 1, 1e-5f},
        {"OutSine", EaseOutSine(0.0f, 1.0f, 1.0f / 3), 0.5f, 1e-6f},
        {"InBack dips", EaseInBack(0.0f, 1.0f, 0.5f), 0.5f * 0.5f * (2.70158f * 0.5f - 1.70158f), 1e-6f},
        {"OutBack overshoots", EaseOutBack(0.0f, 1.0f, 0.5f), 1.0876975f, 1e-5f},
        {"Spring clamps above", Spring(0.0f, 1.0f, 2.0f), 1, 0},
        {"Spring clamps below", Spring(0.0f, 1.0f, -1.0f), 0, 0},
        {"Spring overshoots", Spring(0.0f, 1.0f, 0.58f), 1.084f, 0.003f},
        {"CustomBack steps up at the half", EaseInOutCustomBack(0.0f, 1.0f, 0.5f), 0.75f, 1e-6f},
        {"CustomBack just before the half", EaseInOutCustomBack(0.0f, 1.0f, 0.4999f), 0.5f, 1e-3f},
        {"CustomBack lands", EaseInOutCustomBack(0.0f, 1.0f, 1.0f), 1, 1e-6f},
        {"CustomBack peak", EaseInOutCustomBack(0.0f, 1.0f, 0.70f), 1.40f, 0.01f},
    };
    for (const Point& p : points) EXPECT_NEAR(p.actual, p.expected, p.tolerance) << p.what;
    // The tolerance above would also accept a value slightly over 0.5. This one makes sure the
    // curve comes up from below, so the step to 0.75 at the half is a real jump.
    EXPECT_LT(EaseInOutCustomBack(0.0f, 1.0f, 0.4999f), 0.5f);
}

TEST(Easing, SpringPeaksNearFiftyEightPercent) {
    float best = 0, bestAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float v = i / 1000.0f, value = Spring(0.0f, 1.0f, v);
        // Samples the curve every 0.001 and keeps the highest value with its place. The strict
        // comparison keeps the earliest of equal peaks.
        if (value > best) best = value, bestAt = v;
    }
    EXPECT_NEAR(best, 1.084f, 0.002f);
    EXPECT_NEAR(bestAt, 0.58f, 0.02f);
}

TEST(Easing, OutsideTheUnitRangeOnlyLinearAndSpringClamp) {
    // 1 - 0.5 * 0.5 = 0.75 at v = 1.5.
    EXPECT_LT(EaseOutQuad(0.0f, 1.0f, 1.5f), 1.0f);  // the parabola comes back down
    EXPECT_GT(EaseInCubic(0.0f, 1.0f, 1.5f), 1.0f);
    // The root is taken of 1 - 1.5 * 1.5 = -1.25, which has no real value. EaseOutCirc at -0.5
    // meets the same number, since it works from v - 1.
    EXPECT_TRUE(std::isnan(EaseInCirc(0.0f, 1.0f, 1.5f)));
    EXPECT_TRUE(std::isnan(EaseOutCirc(0.0f, 1.0f, -0.5f)));
}

TEST(Easing, EqualStartAndEndStayPut) {
    const float start = 3.5f;
    for (const EaseCase& c : AllEases()) {
        // This kind does not stay put when both ends are equal; the next test covers it.
        if (c.kind == Ease::EaseInOutCustomBack) continue;
        SCOPED_TRACE(c.name);
        for (float v : {-0.5f, 0.0f, 0.2f, 0.5f, 0.8f, 1.0f, 1.7f}) {
            const float value = c.ease(start, start, v);
            // The change is 0, but NaN times 0 is still NaN, so circular kinds are skipped where
            // their root fails. NaN from a kind not marked circular still fails the comparison
            // below.
            if (c.circular && std::isnan(value)) continue;
            EXPECT_EQ(value, start) << "v = " << v;
        }
    }
}

TEST(Easing, CustomBackWithEqualEndsScalesItsSecondHalf) {
    const float start = 3.5f;
    for (float v : {0.0f, 0.25f, 0.49f}) EXPECT_EQ(EaseInOutCustomBack(start, start, v), start);
    // From the half onwards the result is (2 - v) * start, so it depends on where the range lies:
    // at v = 0.75 it is 1.25 * 3.5 = 4.375. It returns to the start only at v = 1.
    for (float v : {0.5f, 0.75f, 1.0f}) EXPECT_FLOAT_EQ(EaseInOutCustomBack(start, start, v), (2 - v) * start);
}

TEST(Easing, Vector3FormEasesEachAxisWithTheSameValue) {
    // One axis rises, one falls and one does not change, so mixed-up axes or a shared change would
    // show.
    const Vector3 start(-1, 2, 0.5f), end(3, -4, 0.5f);
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        // 1.3 lies outside the range on purpose, to bring in the extrapolated values and the NaN
        // of circular kinds.
        for (float v : {0.0f, 0.1f, 0.37f, 0.5f, 0.81f, 1.0f, 1.3f}) {
            const Vector3 r = c.ease3(start, end, v);
            const float x = c.ease(start.x, end.x, v), y = c.ease(start.y, end.y, v), z = c.ease(start.z, end.z, v);
            // NaN compares unequal to itself, so compare "both NaN" explicitly for the circular kinds.
            auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
            // Equality is exact, so the Vector3 form has to do the same arithmetic per axis as the
            // float form, not merely come close.
            EXPECT_TRUE(same(r.x, x) && same(r.y, y) && same(r.z, z)) << "v = " << v;
            if (c.derivative3) {
                const Vector3 d = c.derivative3(start, end, v);
                EXPECT_TRUE(same(d.x, c.derivative(start.x, end.x, v)) && same(d.y, c.derivative(start.y, end.y, v)) &&
                            same(d.z, c.derivative(start.z, end.z, v)))
                    << "derivative, v = " << v;
            }
        }
    }
}

// Checks every derivative against its own ease over 50 short stretches of 0..1: integrating the
// derivative over a stretch (midpoint rule, so the ends are never evaluated) must give the ease's
// rise over it. Unlike a finite difference this holds across the bounce arcs' kinks and the
// in-out seam. Left out are stretches that touch a circular kind's vertical tangent, and the first
// and last for the elastic kinds, whose pinned ends are a jump away from their curves.
bool Excluded(Ease kind, float a, float b) {
    switch (kind) {
        case Ease::EaseInCirc:
            // With 50 stretches this drops just the last one, from 0.98 to 1.
            return b >= 1;
        case Ease::EaseOutCirc:
            return a <= 0;
        case Ease::EaseInOutCirc:
            // The steep point is in the middle, so both neighbours of 0.5 are dropped: 0.48 to 0.5
            // and 0.5 to 0.52.
            return a <= 0.5f && b >= 0.5f;
        case Ease::EaseInElastic:
        case Ease::EaseOutElastic:
        case Ease::EaseInOutElastic:
            return a <= 0 || b >= 1;
        default:
            return false;
    }
}

TEST(EasingDerivatives, IntegrateToTheEasesRise) {
    const float start = -1, end = 4;
    // Fine steps: where a bounce slope jumps, the midpoint rule errs by up to half a step times the jump.
    constexpr int kStretches = 50, kSteps = 4096;
    for (const EaseCase& c : AllEases()) {
        if (c.rate == Rate::None) continue;
        SCOPED_TRACE(c.name);
        // A derivative by doubled time adds up to half the rise, so the rise is halved before
        // comparing.
        const double scale = c.rate == Rate::PerDoubledTime ? 0.5 : 1.0;
        for (int k = 0; k < kStretches; ++k) {
            const float a = static_cast<float>(k) / kStretches, b = static_cast<float>(k + 1) / kStretches;
            if (Excluded(c.kind, a, b)) continue;
            // Summed in double, because 4096 small float additions would build up rounding error
            // of their own.
            double integral = 0;
            const double step = (static_cast<double>(b) - a) / kSteps;
            for (int i = 0; i < kSteps; ++i) {
                // The half step puts each sample in the middle of its slice.
                integral += c.derivative(start, end, static_cast<float>(a + (i + 0.5) * step)) * step;
            }
            const double rise = (static_cast<double>(c.ease(start, end, b)) - c.ease(start, end, a)) * scale;
            // The fixed part of the tolerance covers stretches where the curve hardly moves, and
            // the relative part covers steep ones. A rise of 0.1 may be off by 0.0004.
            EXPECT_NEAR(integral, rise, 2e-4 + 2e-3 * std::fabs(rise)) << "over [" << a << ", " << b << "]";
        }
    }
}

TEST(EasingDerivatives, SpecialValues) {
    // Linear clamps its value but its derivative does not: 7 - 2 = 5 even at v = -3.
    EXPECT_FLOAT_EQ(LinearD(2.0f, 7.0f, -3.0f), 5.0f);  // the change, for any value
    EXPECT_FLOAT_EQ(EaseInQuadD(0.0f, 1.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(EaseInOutQuadD(0.0f, 1.0f, 0.25f), 0.5f);  // c * u with u = 0.5
    // The slope at the steep end is 10 * ln 2 = 6.931472. The out form has it at 0 and the in form
    // at 1, as they mirror each other.
    EXPECT_NEAR(EaseOutExpoD(0.0f, 1.0f, 0.0f), 6.931472f, 1e-5f);
    EXPECT_NEAR(EaseInExpoD(0.0f, 1.0f, 1.0f), 6.931472f, 1e-5f);
    EXPECT_FLOAT_EQ(SpringD(0.0f, 1.0f, 2.0f), SpringD(0.0f, 1.0f, 1.0f));  // clamped
    // The two elastic forms are mirror images, so the slope at 0.3 of one equals the slope at 1 -
    // 0.3 of the other, exactly.
    EXPECT_NEAR(EaseInElasticD(0.0f, 1.0f, 0.3f), EaseOutElasticD(0.0f, 1.0f, 0.7f), 0);
}

TEST(EasingSelectors, FloatSelectorsMapZeroToThirtyOne) {
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        // The float lookups give null for this last kind although a float form of it exists, so
        // callers have to check the result before using it.
        if (c.kind == Ease::EaseInOutCustomBack) {
            EXPECT_EQ(GetFloatEasingFunction(c.kind), nullptr);
            EXPECT_EQ(GetFloatEasingFunctionDerivative(c.kind), nullptr);
            continue;
        }
        EXPECT_EQ(GetFloatEasingFunction(c.kind), c.ease);
        EXPECT_EQ(GetFloatEasingFunctionDerivative(c.kind), c.derivative);
    }
}

TEST(EasingSelectors, Vector3SelectorIncludesCustomBackTheDerivativeOneDoesNot) {
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetVector3EasingFunction(c.kind), c.ease3);
        // For EaseInOutCustomBack the table holds null here, so the same line also checks that its
        // derivative is not offered.
        EXPECT_EQ(GetVector3EasingFunctionDerivative(c.kind), c.derivative3);
    }
    const Vector3EasingFunction custom = GetVector3EasingFunction(Ease::EaseInOutCustomBack);
    ASSERT_NE(custom, nullptr);
    EXPECT_FLOAT_EQ(custom(Vector3::Zero(), Vector3::One(), 0.5f).y, 0.75f);
}

TEST(EasingSelectors, ValuesOutsideTheEnumerationGiveEmptyFunctions) {
    // 33 is the first value past the last kind, which is 32. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int, and the values in this list must share
    // one type.
    for (int raw : {-1, 33, 1000, -2147483647 - 1}) {
        const auto kind = static_cast<Ease>(raw);
        EXPECT_EQ(GetFloatEasingFunction(kind), nullptr) << raw;
        EXPECT_EQ(GetVector3EasingFunction(kind), nullptr) << raw;
        EXPECT_EQ(GetFloatEasingFunctionDerivative(kind), nullptr) << raw;
        EXPECT_EQ(GetVector3EasingFunctionDerivative(kind), nullptr) << raw;
    }
}

TEST(EasingSelectors, SelectedFunctionEvaluatesLikeTheDirectCall) {
    const FloatEasingFunction bounce = GetFloatEasingFunction(Ease::EaseOutBounce);
    // Calling an empty function would crash the whole run, so the test stops here if the lookup
    // fails.
    ASSERT_TRUE(bounce);
    EXPECT_EQ(bounce(1.0f, 3.0f, 0.6f), EaseOutBounce(1.0f, 3.0f, 0.6f));
    const Vector3EasingFunction cubic = GetVector3EasingFunction(Ease::EaseOutCubic);
    ASSERT_TRUE(cubic);
    EXPECT_EQ(cubic(Vector3::Zero(), Vector3(2, 4, 6), 0.5f), EaseOutCubic(Vector3::Zero(), Vector3(2, 4, 6), 0.5f));
}

}  // namespace
}  // namespace mf::MathU
