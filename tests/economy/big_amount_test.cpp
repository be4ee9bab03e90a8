/*
 * Pins down an amount type that holds a number as a coefficient times a power of 1000, from the
 * text it shows to its arithmetic and ordering. Construction and arithmetic bring values to a
 * normal form, and text, comparison and conversion to double then work from the two fields. A
 * subtraction can leave a coefficient below 1, so one value can have two forms, and several tests
 * hold both forms to the right text and order. The tests share only constant data and can run in
 * any order.
 */
#include "economy/big_amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace mf {
namespace {

// The value goes through the normalising constructor before it is shown as F2. Below a thousand
// the table expects rounding to a whole number, so 999.6 reads 1000 and 2.5 reads 3. From a
// thousand up it expects digits to be cut to three figures: 12345 is 12.345 thousands and reads
// 12.3K. Decimals that are cut to zeros vanish, so 1004 reads 1K while 1500 keeps both places as
// 1.50K.
struct TextCase {
    double value;
    const char* shown;
};

// Amounts built from the number shown, as the HUD receives them.
const std::vector<TextCase> kScreenTexts = {
    {0, "0"},       {7, "7"},        {999.6, "1000"}, {1000, "1K"},     {1234, "1.23K"},  {1500, "1.50K"},
    {1004, "1K"},   {1050, "1.05K"}, {2300, "2.29K"}, {12345, "12.3K"}, {123456, "123K"}, {2.5e6, "2.50M"},
    {1e9, "1B"},    {1e12, "1T"},    {2e15, "2a"},    {1e18, "1b"},     {1e90, "1z"},     {1e93, "1aa"},
    {1e168, "1az"}, {1e171, "1ba"},  {0.4, "0"},      {0.6, "1"},       {2.5, "3"},       {-7, "-7"},
};

TEST(BigAmountText, F2MatchesWhatThePlayerReads) {
    for (const TextCase& c : kScreenTexts) {
        EXPECT_EQ(BigAmount(c.value).ToString("F2"), c.shown) << "value " << c.value;
        // Text gives the same characters through a view instead of an owned string, so both calls
        // are held to one expected text.
        EXPECT_EQ(BigAmount(c.value).Text("F2").View(), c.shown) << "value " << c.value;
    }
}

TEST(BigAmountText, SmallCoefficientAtThousandsUsesTheFormat) {
    // 1200 is stored as 1.2 at magnitude 1 and 900 as 900 at magnitude 0. Aligning gives 1.2 - 0.9
    // = 0.3, and the result stays at magnitude 1 instead of becoming 300 at magnitude 0.
    const BigAmount left = BigAmount(1200) - BigAmount(900);
    EXPECT_EQ(left.magnitude, 1);
    EXPECT_DOUBLE_EQ(left.coefficient, 0.3);
    // A coefficient below 1 at thousands is written out in units with the caller's decimals, which
    // is why 300.00 appears here while a plain 300 shows none.
    EXPECT_EQ(left.ToString("F2"), "300.00");
    EXPECT_EQ(left.ToString("F0"), "300");
    EXPECT_EQ(left.ToString("F3"), "300.000");
    // Reloading goes through a double and lands at magnitude 0.
    EXPECT_EQ(BigAmount(left.ToDouble()).ToString("F2"), "300");
}

TEST(BigAmountText, LeadingZeroStaysAtMillions) {
    // Two millions less one and a half leave 0.5 at magnitude 2. Writing out in units applies at
    // thousands, not here, so the text is 0.50M and not 500K.
    const BigAmount half = BigAmount(2e6) - BigAmount(1.5e6);
    EXPECT_EQ(half.magnitude, 2);
    EXPECT_EQ(half.ToString("F2"), "0.50M");
}

TEST(BigAmountText, NegativeThreeFigureAmountsKeepTheirSign) {
    EXPECT_EQ((BigAmount(1.5e6) - BigAmount(2e6)).ToString("F2"), "-0.50M");
    EXPECT_EQ(BigAmount(-2.5e6).ToString("F2"), "-2.50M");
}

TEST(BigAmountText, GeneralFormForDiagnostics) {
    EXPECT_EQ(BigAmount(7).ToString(), "7");
    // Without a format the fraction survives below a thousand, where F2 would round 999.6 to 1000.
    // From a thousand up the short form with its suffix is still used, as 1.23K shows.
    EXPECT_EQ(BigAmount(999.6).ToString(), "999.6");
    EXPECT_EQ((BigAmount(1200) - BigAmount(900)).ToString(), "300");
    EXPECT_EQ(BigAmount(1234.5).ToString(), "1.23K");
    EXPECT_EQ(BigAmount(0.125, 1).ToString(), "125");
}

// Magnitudes 1 to 4 have fixed letters; from 5 on, letters count without a zero digit. One letter
// covers 5 to 30, two letters the next 26 * 26 = 676 up to 706, so 707 starts three. For 57,
// taking off the 4 fixed ones leaves 53 = 2 * 26 + 1, which reads ba.
TEST(BigAmountText, SuffixesCountLikeSpreadsheetColumns) {
    const std::vector<std::pair<int, std::string>> table = {{1, "K"},
                                                            {2, "M"},
                                                            {3, "B"},
                                                            {4, "T"},
                                                            {5, "a"},
                                                            {30, "z"},
                                                            {31, "aa"},
                                                            {32, "ab"},
                                                            {56, "az"},
                                                            {57, "ba"},
                                                            {706, "zz"},
                                                            {707, "aaa"},
                                                            {2147483647, "fxshrxs"}};
    // The last row is the largest 32-bit magnitude and needs seven letters, so the buffer constant
    // must allow for that as well as for the raised ending of negative magnitudes.
    char out[kMaxSuffixLength];
    for (const auto& [magnitude, suffix] : table) {
        // The string is built from the returned length, so the check does not depend on a
        // terminating zero after the suffix.
        EXPECT_EQ(std::string(out, WriteMagnitudeSuffix(magnitude, out)), suffix) << magnitude;
    }
    // A negative magnitude takes the suffix of its absolute value plus a raised "th". Those two
    // characters take five bytes in UTF-8, so the length in bytes is larger than the number of
    // characters seen.
    EXPECT_EQ(std::string(out, WriteMagnitudeSuffix(-1, out)), "K\u1D57\u02B0");
    EXPECT_EQ(BigAmount(0.005).ToString("F2"), "5K\u1D57\u02B0");
    EXPECT_EQ(BigAmount(1.5, -5).ToString("F2"), "1.50a\u1D57\u02B0");
}

TEST(BigAmountText, WritesIntoACallersBufferAndReportsTheFullLength) {
    char buffer[4];
    // The return value is the length of the whole text without its terminator, whatever the buffer
    // holds. Here 2.50M needs 5 characters, but 4 bytes leave room for 3 and the terminating zero.
    // A caller can therefore detect cut text by a result that is not smaller than the buffer size.
    EXPECT_EQ(BigAmount(2.5e6).WriteText(buffer, sizeof buffer, "F2"), 5u);
    EXPECT_STREQ(buffer, "2.5");
    char roomy[16];
    EXPECT_EQ(BigAmount(2.5e6).WriteText(roomy, sizeof roomy, "F2"), 5u);
    EXPECT_STREQ(roomy, "2.50M");
}

// A buffer with room writes the text directly; the owned string goes the long way round. Both must
// read the same at every edge of the direct route: midpoints, carries, signs, one- and two-letter
// suffixes, and coefficients beyond what it takes.
TEST(BigAmountText, EveryRouteWritesTheSameText) {
    std::vector<BigAmount> amounts = {
        BigAmount(0.5),         BigAmount(1.5),           BigAmount(-2.5),
        BigAmount(999.5),       BigAmount(-0.4),          BigAmount(9999.5),
        BigAmount(0.012345, 1), BigAmount(0.0125, 1),     BigAmount(0.999995, 1),
        BigAmount(-0.5, 1),     BigAmount(0.999, 2),      BigAmount(-0.5, 2),
        BigAmount(-999.99, 4),  BigAmount(12.345, 30),    BigAmount(1, 31),
        BigAmount(5, -3),       BigAmount(999999999, 0),  BigAmount(1e9, 0),
        BigAmount(0.5e9, 1),    BigAmount(1e12 - 0.5, 0), BigAmount(7.25, 2147483647),
    };
    // Fields set directly, out of the normal range, as a caller may.
    for (const auto& [coefficient, magnitude] :
         std::vector<std::pair<double, std::int32_t>>{{123456789.5, 0}, {-0.75, 1}, {2e9, 3}, {999999999.9, 7}}) {
        // Filling the fields after construction bypasses normalisation, so a coefficient such as
        // 123456789.5 really stays at magnitude 0 and reaches the text code in that form.
        BigAmount raw;
        raw.coefficient = coefficient;
        raw.magnitude = magnitude;
        amounts.push_back(raw);
    }
    const std::vector<const char*> formats = {"F2", "F0", "F3", ""};
    for (const BigAmount& amount : amounts) {
        for (const char* format : formats) {
            // The comparison below reads as many bytes as WriteText reports, and that is the full
            // length even when text is cut. Each text must therefore fit in this buffer; a new
            // case with longer output needs a larger one.
            char buffer[32];
            const std::size_t length = amount.WriteText(buffer, sizeof buffer, format);
            EXPECT_EQ(std::string(buffer, length), amount.ToString(format))
                << amount.coefficient << " x 1000^" << amount.magnitude << " as \"" << format << "\"";
        }
    }
}

// Normalising works in both directions: 0.005 rises to 5 at magnitude -1, and 1000000 drops to 1
// at magnitude 2. It does not force the coefficient to 1 or more, since 0.3 at magnitude 1 is kept
// as given.
TEST(BigAmountNormalForm, ConstructionNormalises) {
    const BigAmount small(0.005);
    EXPECT_DOUBLE_EQ(small.coefficient, 5);
    EXPECT_EQ(small.magnitude, -1);
    const BigAmount large(1000000);
    EXPECT_DOUBLE_EQ(large.coefficient, 1);
    EXPECT_EQ(large.magnitude, 2);
    const BigAmount already(0.3, 1);
    EXPECT_DOUBLE_EQ(already.coefficient, 0.3);
    EXPECT_EQ(already.magnitude, 1);
    // A real division by 1000, so the binary rounding shows through.
    EXPECT_EQ(BigAmount(2300).coefficient, 2300 / 1000.0);
    // Compared exactly, since the last bit shows on screen: the double nearest 2.3 lies just below
    // it, and cutting digits turns that into 2.29K for 2300.
    EXPECT_EQ(BigAmount(2300).coefficient, 2.2999999999999998);
}

// Zero has a single form, with magnitude 0 as well, so a zero given at magnitude 7 loses its
// magnitude. Dividing by zero yields infinity or not-a-number in floating point, and both end as
// this same zero instead of spreading through later sums.
TEST(BigAmountNormalForm, ZeroAndNonFiniteValuesBecomeZero) {
    const std::vector<BigAmount> zeros = {BigAmount(0.0),
                                          BigAmount(0.0, 7),
                                          BigAmount(INFINITY),
                                          BigAmount(-INFINITY, 3),
                                          BigAmount(NAN),
                                          BigAmount(5) / 0.0,
                                          BigAmount(5) / BigAmount::Zero(),
                                          BigAmount::Zero() / 0.0,
                                          BigAmount::Zero() / BigAmount::Zero()};
    for (const BigAmount& z : zeros) {
        EXPECT_EQ(z.coefficient, 0);
        EXPECT_EQ(z.magnitude, 0);
        EXPECT_EQ(z.ToString("F2"), "0");
    }
}

TEST(BigAmountArithmetic, AlignedAdditionAndSubtraction) {
    // 250 thousands are 0.25 millions, so the sum is 1.75 at the larger magnitude, whichever
    // operand comes first.
    const BigAmount sum = BigAmount(1.5, 2) + BigAmount(250, 1);
    EXPECT_DOUBLE_EQ(sum.coefficient, 1.75);
    EXPECT_EQ(sum.magnitude, 2);
    const BigAmount sumSwapped = BigAmount(250, 1) + BigAmount(1.5, 2);
    EXPECT_DOUBLE_EQ(sumSwapped.coefficient, 1.75);
    EXPECT_EQ(sumSwapped.magnitude, 2);
    // 999 + 2 = 1001 thousands passes the top of the range and must carry to 1.001 millions.
    const BigAmount carried = BigAmount(999, 1) + BigAmount(2, 1);
    EXPECT_DOUBLE_EQ(carried.coefficient, 1.001);
    EXPECT_EQ(carried.magnitude, 2);
    // Full cancellation also has to reset the magnitude from 3 to 0, or the result would not be
    // the one form of zero.
    const BigAmount cancelled = BigAmount(4, 3) - BigAmount(4, 3);
    EXPECT_EQ(cancelled.coefficient, 0);
    EXPECT_EQ(cancelled.magnitude, 0);
    EXPECT_DOUBLE_EQ((5.0 + BigAmount(3, 1)).coefficient, 3.005);
}

// The operands are 16 magnitudes apart, a factor of 10^48, far below what a double can add to 7.
// The larger one is returned unchanged.
TEST(BigAmountArithmetic, FarSmallerOperandIsIgnoredFarLargerWins) {
    const BigAmount big(7, 20);
    const BigAmount tiny(3, 4);
    const BigAmount sum = big + tiny;
    EXPECT_EQ(sum.coefficient, 7);
    EXPECT_EQ(sum.magnitude, 20);
    const BigAmount sumOtherWay = tiny + big;
    EXPECT_EQ(sumOtherWay.coefficient, 7);
    EXPECT_EQ(sumOtherWay.magnitude, 20);
    // When the left operand is the one dropped, the right one must still be negated.
    const BigAmount negated = tiny - big;
    EXPECT_EQ(negated.coefficient, -7);
    EXPECT_EQ(negated.magnitude, 20);
    // Fifteen apart is still inside the alignment table.
    const BigAmount near = BigAmount(1, 15) + BigAmount(1, 0);
    // Near 1, doubles are spaced about 2e-16 apart, so 1 + 1e-45 is exactly 1 and the scaled
    // operand leaves no trace in the sum.
    EXPECT_EQ(near.coefficient, 1 + 1e-45);
    EXPECT_EQ((BigAmount(1, 16) + BigAmount(1, 0)).coefficient, 1);
    EXPECT_EQ((BigAmount(1, 0) - BigAmount(1, 16)).coefficient, -1);
}

TEST(BigAmountArithmetic, MultiplicationAndDivision) {
    // Coefficients multiply and magnitudes add: 20 * 300 = 6000 at magnitude 3, which normalises
    // to 6 at magnitude 4. Division subtracts magnitudes in the same way.
    const BigAmount product = BigAmount(20, 1) * BigAmount(300, 2);
    EXPECT_DOUBLE_EQ(product.coefficient, 6);
    EXPECT_EQ(product.magnitude, 4);
    const BigAmount quotient = BigAmount(6, 4) / BigAmount(3, 1);
    EXPECT_DOUBLE_EQ(quotient.coefficient, 2);
    EXPECT_EQ(quotient.magnitude, 3);
    const BigAmount scaled = BigAmount(500, 1) * 4.0;
    EXPECT_DOUBLE_EQ(scaled.coefficient, 2);
    EXPECT_EQ(scaled.magnitude, 2);
    const BigAmount shrunk = BigAmount(1, 2) / 4.0;
    EXPECT_DOUBLE_EQ(shrunk.coefficient, 0.25);
    EXPECT_EQ(shrunk.magnitude, 2);
}

TEST(BigAmountArithmetic, ConversionToDouble) {
    // The expected value repeats the multiplication by 1000, because a trip through the
    // coefficient need not return the exact bits of 1234.5678.
    EXPECT_EQ(BigAmount(1234.5678).ToDouble(), 1.2345678 * 1000);
    EXPECT_EQ(BigAmount(7).ToDouble(), 7);
    EXPECT_EQ(BigAmount::Zero().ToDouble(), 0);
    EXPECT_DOUBLE_EQ(BigAmount(2, 5).ToDouble(), 2e15);
    EXPECT_DOUBLE_EQ(BigAmount(3, 40).ToDouble(), 3e120);
    EXPECT_DOUBLE_EQ(BigAmount(5, -1).ToDouble(), 0.005);
}

// The expected result is the sign of a against b, and CompareTo must return exactly -1, 0 or 1.
struct CompareCase {
    BigAmount a;
    BigAmount b;
    int expected;
};

// Magnitude alone cannot decide the order. 0.3 at magnitude 1 equals 300 at magnitude 0, a
// negative amount at magnitude 9 is below 3, and zero is below 5 at magnitude -20 although its own
// magnitude is higher. Between negative amounts the larger magnitude is the smaller value.
TEST(BigAmountCompare, ThreeWayAcrossMagnitudesAndSigns) {
    const std::vector<CompareCase> table = {
        {BigAmount(0.3, 1), BigAmount(300), 0},
        {BigAmount(300), BigAmount(0.3, 1), 0},
        {BigAmount(1, 1), BigAmount(999), 1},
        {BigAmount(999), BigAmount(1, 1), -1},
        {BigAmount(5), BigAmount(5), 0},
        {BigAmount(5), BigAmount::Zero(), 1},
        {BigAmount::Zero(), BigAmount(5), -1},
        {BigAmount(-5), BigAmount::Zero(), -1},
        {BigAmount(-5), BigAmount(3), -1},
        {BigAmount(3), BigAmount(-5, 9), 1},
        {BigAmount(-2, 3), BigAmount(-1, 3), -1},
        {BigAmount(1, 20), BigAmount(999, 2), 1},
        {BigAmount(999, 2), BigAmount(1, 20), -1},
        {BigAmount(-1, 20), BigAmount(-1), -1},
        {BigAmount(-1), BigAmount(-1, 20), 1},
        {BigAmount::Zero(), BigAmount(5, -20), -1},
        // Fifteen magnitudes apart still scale; sixteen stand in as the largest double.
        {BigAmount(1, 15), BigAmount(999), 1},
        {BigAmount(-1, 15), BigAmount(-999), -1},
        {BigAmount(-1, 16), BigAmount(5), -1},
        {BigAmount(-1, 16), BigAmount(-5), -1},
        {BigAmount(-5), BigAmount(-1, 16), 1},
        {BigAmount(2), BigAmount(3, 16), -1},
    };
    for (const CompareCase& c : table) {
        EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << c.a.ToString() << " vs " << c.b.ToString();
        // The four operators are checked against the same expected sign, so they cannot drift away
        // from CompareTo.
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        EXPECT_EQ(c.a >= c.b, c.expected >= 0);
        EXPECT_EQ(c.a > c.b, c.expected > 0);
        EXPECT_EQ(c.a <= c.b, c.expected <= 0);
    }
}

TEST(BigAmountCompare, UnorderedReadsAsGreater) {
    BigAmount broken;
    // The field is set directly because the constructor would turn not-a-number into zero.
    broken.coefficient = NAN;
    broken.magnitude = 1;
    EXPECT_EQ(broken.CompareTo(BigAmount(1, 1)), 1);
    // The result is 1 in both directions, so swapping the operands does not flip the sign as it
    // does for ordinary amounts.
    EXPECT_EQ(BigAmount(1, 1).CompareTo(broken), 1);
    EXPECT_FALSE(broken < BigAmount(1, 1));
    EXPECT_TRUE(broken >= BigAmount(1, 1));
    EXPECT_TRUE(broken > BigAmount(1, 1));
    EXPECT_FALSE(broken <= BigAmount(1, 1));
}

}  // namespace
}  // namespace mf
