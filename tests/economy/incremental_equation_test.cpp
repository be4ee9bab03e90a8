/*
 * Checks an equation that maps a level to a value: a curve between two values inside a level
 * range, and a growth rule above its top. The curve is the equation's own or a shared one, taken
 * from a master in the scene or, in the typed variant, from another equation. Results are also
 * read as integers, big amounts and other types, each with its own answer to overflow. The fixture
 * for the shared curve gives each test a fresh scene.
 */
#include "economy/incremental_equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/equation_errors.h"
#include "economy/incremental_master.h"
#include "economy/typed_incremental_equation.h"
#include "platform/scene.h"

namespace mf {
namespace {

struct LevelCase {
    float level;
    double expected;
};

// By default levels 1 to 50 run from 5 to 10, with 7.5 halfway at 25.5. Above the top each level
// multiplies by 1.07, so 52 gives 10 * 1.07 * 1.07 = 11.449, and half a level multiplies by the
// square root of 1.07. Below level 1 the value goes on falling, and -50 and -100 both read -10.
TEST(IncrementalEquation, DefaultsAcrossTheRangeAndBeyond) {
    const IncrementalEquation equation;
    const std::vector<LevelCase> table = {
        {1, 5},     {25.5f, 7.5}, {50, 10},
        {51, 10.7}, {52, 11.449}, {0, 4},
        {-50, -10}, {-100, -10},  {50.5f, 10 * std::pow(1.07, 0.5)},
    };
    for (const LevelCase& c : table) {
        EXPECT_NEAR(equation.GetValue(c.level), c.expected, 1e-4) << "level " << c.level;
    }
}

TEST(IncrementalEquation, ClampedEquationStopsAtTheTopValue) {
    IncrementalEquation equation;
    equation.clampWithinCurve = true;
    for (float level : {50.0f, 51.0f, 80.0f, 1e6f}) EXPECT_FLOAT_EQ(equation.GetFloatValue(level), 10);
}

struct RuleCase {
    IncrementalType rule;
    float xValue;
    float aboveTop;
    double expected;
};

// Rules start from the top value 10 and apply once per level. The power rule with X = 2 gives 100,
// then 10000, and a fraction lies on a straight line between whole steps: half a level gives (10 +
// 100) / 2 = 55, and one and a half give (100 + 10000) / 2 = 5050.
TEST(IncrementalEquation, GrowthRulesAboveTheRange) {
    const std::vector<RuleCase> table = {
        {IncrementalType::PreviousPowerOfX, 2, 1, 100},   {IncrementalType::PreviousPowerOfX, 2, 1.5f, 5050},
        {IncrementalType::PreviousPowerOfX, 2, 0.5f, 55}, {IncrementalType::PreviousPowerOfX, 2, 2, 10000},
        {IncrementalType::PreviousPlusX, 3, 2, 16},       {IncrementalType::PreviousPlusX, 3, 0.5f, 11.5},
        {IncrementalType::PreviousMultiplyByX, 2, 3, 80},
    };
    for (const RuleCase& c : table) {
        IncrementalEquation equation;
        equation.equationType = c.rule;
        equation.xValue = c.xValue;
        EXPECT_NEAR(equation.GetValue(50 + c.aboveTop), c.expected, 1e-3)
            << IncrementalTypeName(c.rule) << " +" << c.aboveTop;
    }
}

TEST(IncrementalEquation, OverflowingValueIsInfiniteAndItsAmountZero) {
    IncrementalEquation equation;
    equation.equationType = IncrementalType::PreviousPowerOfX;
    equation.xValue = 2;
    EXPECT_TRUE(std::isinf(equation.GetValue(50 + 40)));
    // The amount is zero because big amounts turn non-finite input into zero, while the integer
    // form stops at the largest 32-bit value.
    EXPECT_TRUE(equation.GetAlphaNvalue(50 + 40).IsZero());
    EXPECT_EQ(equation.GetIntValue(50 + 40), std::numeric_limits<std::int32_t>::max());
    // A huge level settles quickly instead of walking every step.
    EXPECT_TRUE(std::isinf(equation.GetValue(3e9f)));
}

// The power rule from 10 with X = 2: 10, 100, 1e4, 1e8, 1e16, 1e32, and the next power is past the
// float range. No level reads as not-a-number, and a whole level reads the power reached there.
TEST(IncrementalEquation, PowerRuleNearTheFloatRangeIsNeverNotANumber) {
    IncrementalEquation equation;
    equation.equationType = IncrementalType::PreviousPowerOfX;
    equation.xValue = 2;
    struct Case {
        float level;
        float expected;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Level 55 is the delicate one: its fraction is 0 but the next power is infinite, and blending
    // the two would compute infinity times 0, which is not a number. The whole level has to return
    // 1e32 itself.
    for (const Case& c : {Case{54, 1e16f}, Case{55, 1e32f}, Case{55.5f, infinity}, Case{56, infinity}}) {
        const float value = equation.GetFloatValue(c.level);
        EXPECT_FALSE(std::isnan(value)) << "level " << c.level;
        EXPECT_EQ(value, c.expected) << "level " << c.level;
    }
    // 1e32 is 100 * 1000^10, hence magnitude 10.
    EXPECT_EQ(equation.GetAlphaNvalue(55).magnitude, 10);
}

TEST(IncrementalEquation, RoundedForms) {
    IncrementalEquation equation;
    equation.equationType = IncrementalType::PreviousPlusX;
    equation.xValue = 0.25f;
    // The value is 10.25 here, so the plain form gives 10 and the ceiled form 11. A value that is
    // already whole, such as 10 at level 50, is not pushed up.
    EXPECT_EQ(equation.GetIntValue(51), 10);
    EXPECT_EQ(equation.GetCeiledIntValue(51), 11);
    EXPECT_EQ(equation.GetIntValue(-50), -10);
    EXPECT_EQ(equation.GetCeiledIntValue(50), 10);
    const BigAmount amount = IncrementalEquation{}.GetAlphaNvalue(52);
    EXPECT_EQ(amount.magnitude, 0);
    EXPECT_NEAR(amount.coefficient, 11.449, 1e-4);
}

TEST(IncrementalEquation, UnknownRuleFailsWithItsNumber) {
    IncrementalEquation equation;
    equation.equationType = static_cast<IncrementalType>(7);
    // The rule is consulted only above the range, so level 20 still reads the curve and the bad
    // number goes unnoticed until level 51.
    EXPECT_DOUBLE_EQ(equation.GetValue(20), IncrementalEquation{}.GetValue(20));
    try {
        equation.GetValue(51);
        FAIL() << "an unknown rule must not produce a value";
    } catch (const EquationTypeNotFoundError& error) {
        EXPECT_STREQ(error.what(), "EquationType not found! 7");
    }
}

TEST(IncrementalEquation, ScaledCurveAxesGiveTheSameValues) {
    IncrementalEquation scaled;
    // Two zeroes stand for a factor of 100 on both axes, so a curve drawn from 0 to 100 must match
    // one drawn from 0 to 1, for levels below the range too.
    scaled.precisionZeroes = 2;
    scaled.levelRangeValuesCurve = KeyframeCurve::EaseInOut(0, 0, 100, 100);
    const IncrementalEquation unscaled;
    for (float level : {-30.0f, 0.0f, 1.0f, 7.0f, 25.5f, 42.0f, 50.0f}) {
        EXPECT_NEAR(scaled.GetValue(level), unscaled.GetValue(level), 1e-4) << level;
    }
}

TEST(IncrementalEquation, DegenerateRangeReadsTheLowValue) {
    IncrementalEquation equation;
    // With both ends at 3 the range has no width, and a position in it would be 0 / 0. The low
    // value 5 is returned instead.
    equation.levelRange = {3, 3};
    EXPECT_FLOAT_EQ(equation.GetFloatValue(3), 5);
}

class MasterCurveTest : public ::testing::Test {
protected:
    // The returned reference belongs to the scene and is dangling once its object is destroyed.
    IncrementalMaster& AddMaster(KeyframeCurve curve) {
        SceneObject& object = scene.CreateObject("progression");
        IncrementalMaster& master = object.AddComponent<IncrementalMaster>();
        master.masterCurve = std::move(curve);
        return master;
    }
    Scene scene;
};

TEST_F(MasterCurveTest, SharedCurveIsFoundAndFollowedAgainAfterItIsReplaced) {
    IncrementalEquation equation;
    // With the override off, the equation uses the shared curve and not its own.
    equation.overrideMasterCurve = false;
    IncrementalMaster& first = AddMaster(KeyframeCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(IncrementalMaster::Active(), &first);
    EXPECT_NEAR(equation.GetValue(13.25f), 6.25, 1e-5);  // linear: a quarter of the way

    // No frame runs between this and the next checks, so the master must disappear at once. From
    // here on the first reference must not be used.
    scene.Destroy(&first.Object());
    EXPECT_EQ(IncrementalMaster::MasterCurve(), nullptr);
    EXPECT_THROW(equation.GetValue(13.25f), MissingMasterCurveError);

    // A flat curve at 1 gives the top value 10 at any level in the range. Getting 10 instead of
    // 6.25 shows that the curve is looked up again on evaluation and not remembered from the first
    // master.
    AddMaster(KeyframeCurve::Linear(0, 1, 1, 1));
    EXPECT_NEAR(equation.GetValue(13.25f), 10, 1e-5);
}

TEST_F(MasterCurveTest, MasterOnAnInactiveObjectIsNotFound) {
    IncrementalMaster& master = AddMaster(KeyframeCurve::Linear(0, 0, 1, 1));
    // Both switches are expected to take effect without a frame in between.
    master.Object().SetActive(false);
    EXPECT_EQ(IncrementalMaster::Active(), nullptr);
    master.Object().SetActive(true);
    EXPECT_EQ(IncrementalMaster::Active(), &master);
}

TEST(TypedIncrementalEquation, ConvertsTheSameFloat) {
    TypedIncrementalEquation<double> asDouble;
    TypedIncrementalEquation<int> asInt;
    const IncrementalEquation plain;
    EXPECT_NEAR(asDouble.GetValue(52), plain.GetValue(52), 1e-9);
    EXPECT_EQ(asInt.GetValue(52), 11);    // 11.449 rounds to nearest
    EXPECT_EQ(asInt.GetValue(25.5f), 8);  // 7.5 ties to even
    asInt.equationType = IncrementalType::PreviousPowerOfX;
    asInt.xValue = 2;
    // The value is infinite here and cannot become an int. The typed equation throws, unlike
    // GetIntValue of the plain one, which returns the largest integer.
    EXPECT_THROW(asInt.GetValue(50 + 40), std::overflow_error);
    TypedIncrementalEquation<BigAmount> asAmount;
    EXPECT_NEAR(asAmount.GetValue(52).coefficient, 11.449, 1e-4);
}

TEST(TypedIncrementalEquation, BorrowsTheCurveOfAnotherEquation) {
    IncrementalEquation shared;
    shared.levelRangeValuesCurve = KeyframeCurve::Linear(0, 0, 1, 1);
    TypedIncrementalEquation<float> equation;
    equation.overrideMasterCurve = false;
    // The equation keeps a plain pointer, so the one it borrows from must outlive it. Level 13.25
    // is (13.25 - 1) / 49 = 0.25 of the way, giving 5 + 0.25 * 5 = 6.25.
    equation.masterCurveEq = &shared;
    EXPECT_NEAR(equation.GetValue(13.25f), 6.25f, 1e-5f);
}

TEST(TypedIncrementalEquation, MissingSharedCurveFailsEvenAboveTheRange) {
    TypedIncrementalEquation<float> equation;
    equation.overrideMasterCurve = false;
    // Level 60 lies above the range, where the growth rule applies, yet a missing curve must be
    // reported there just as at level 10.
    for (float level : {10.0f, 60.0f}) {
        try {
            equation.GetValue(level);
            FAIL() << "evaluated without a curve at " << level;
        } catch (const MissingMasterCurveError& error) {
            EXPECT_STREQ(error.what(), "OverrideMasterCurve is false but no masterCurve is given!");
        }
    }
    // With the equation's own curve back in use, evaluation gets as far as the unknown rule, whose
    // number is reported with its sign.
    equation.overrideMasterCurve = true;
    equation.equationType = static_cast<IncrementalType>(-1);
    try {
        equation.GetValue(60);
        FAIL();
    } catch (const EquationTypeNotFoundError& error) {
        EXPECT_STREQ(error.what(), "EquationType not found! -1");
    }
}

}  // namespace
}  // namespace mf
