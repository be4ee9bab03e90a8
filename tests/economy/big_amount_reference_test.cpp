// The amount type as it was before its fast paths, kept verbatim as the reference its results are
// held to: balances, prices and saves depend on every bit of the arithmetic and every byte of the text,
// so random amounts across the magnitudes, and the edges of each fast path, must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "economy/big_amount.h"

namespace mf {
namespace {
namespace reference {

struct Amount {
    double coefficient = 0;
    std::int32_t magnitude = 0;
};

constexpr int kPowerTableSize = 16;
constexpr double kPowersOfThousand[kPowerTableSize] = {1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21,
                                                       1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45};

std::int32_t WrappedAdd(std::int32_t m, std::int64_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m) + static_cast<std::uint32_t>(delta));
}

Amount Normalised(double c, std::int32_t m) {
    if (c == 0 || !std::isfinite(c)) return {};
    while (std::fabs(c) < 0.01) {
        c *= 1000;
        m = WrappedAdd(m, -1);
    }
    while (std::fabs(c) >= 1000) {
        c /= 1000;
        m = WrappedAdd(m, 1);
    }
    return {c, m};
}

Amount AlignedSum(const Amount& a, const Amount& b, double sign) {
    const std::int64_t d = std::int64_t{a.magnitude} - b.magnitude;
    if (d == 0) return Normalised(a.coefficient + sign * b.coefficient, a.magnitude);
    if (d > 0) {
        if (d >= kPowerTableSize) return Normalised(a.coefficient, a.magnitude);
        return Normalised(a.coefficient + sign * b.coefficient / kPowersOfThousand[d], a.magnitude);
    }
    if (-d >= kPowerTableSize) return Normalised(sign * b.coefficient, b.magnitude);
    return Normalised(a.coefficient / kPowersOfThousand[-d] + sign * b.coefficient, b.magnitude);
}

double OutOfRangeSide(double coefficient) {
    if (coefficient > 0) return DBL_MAX;
    if (coefficient < 0) return -DBL_MAX;
    return coefficient;
}

int CompareTo(const Amount& a, const Amount& b) {
    const std::int64_t d = std::int64_t{a.magnitude} - b.magnitude;
    double left = a.coefficient;
    double right = b.coefficient;
    if (d > 0) left = d >= kPowerTableSize ? OutOfRangeSide(left) : left * kPowersOfThousand[d];
    if (d < 0) right = -d >= kPowerTableSize ? OutOfRangeSide(right) : right * kPowersOfThousand[-d];
    if (left < right) return -1;
    if (left == right) return 0;
    return 1;
}

Amount Multiply(const Amount& a, const Amount& b) {
    return Normalised(a.coefficient * b.coefficient, WrappedAdd(a.magnitude, std::int64_t{b.magnitude}));
}
Amount Divide(const Amount& a, const Amount& b) {
    return Normalised(a.coefficient / b.coefficient, WrappedAdd(a.magnitude, -std::int64_t{b.magnitude}));
}

double ToDouble(const Amount& a) {
    if (a.coefficient == 0) return 0;
    if (a.magnitude == 0) return a.coefficient;
    if (a.magnitude > 0 && a.magnitude < kPowerTableSize) return a.coefficient * kPowersOfThousand[a.magnitude];
    return a.coefficient * std::pow(1000.0, a.magnitude);
}

constexpr std::size_t kMaxSuffixLength = 12;
std::size_t WriteMagnitudeSuffix(std::int32_t magnitude, char* out);

constexpr int kMaxExactPrecision = 15;
constexpr double kPowersOfTen[kMaxExactPrecision + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kIntegerPowersOfTen[kMaxExactPrecision + 1] = {1ull,
                                                                       10ull,
                                                                       100ull,
                                                                       1000ull,
                                                                       10000ull,
                                                                       100000ull,
                                                                       1000000ull,
                                                                       10000000ull,
                                                                       100000000ull,
                                                                       1000000000ull,
                                                                       10000000000ull,
                                                                       100000000000ull,
                                                                       1000000000000ull,
                                                                       10000000000000ull,
                                                                       100000000000000ull,
                                                                       1000000000000000ull};

// Below 2^53 every whole double is exact, so rounding can be done in integers.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// Fixed-point text can reach 309 integer digits for the largest double; formats past this many
// decimals are cut to it.
constexpr int kMaxPrecision = 99;
constexpr std::size_t kScratchSize = 1 + 309 + 1 + kMaxPrecision + 8;

// The suffixes of magnitudes 1 to 4; letters count from 5 on.
constexpr char kNamedSuffixes[] = "KMBT";

// "00" … "99", so integers are written two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354"
    "55565758596061626364656667686970717273747576777879808182838485868788899091929394959697989900";

// Counted by comparisons, not divisions: shown amounts have one to three digits.
std::size_t DigitCount(std::uint64_t value) {
    std::size_t count = 1;
    while (count <= kMaxExactPrecision && value >= kIntegerPowersOfTen[count]) ++count;
    if (count > kMaxExactPrecision) {
        for (std::uint64_t rest = value / kIntegerPowersOfTen[kMaxExactPrecision]; rest >= 10; rest /= 10) ++count;
    }
    return count;
}

// The digits of value at out, two per step from the end; returns how many were written.
std::size_t WriteLongDigits(char* out, std::uint64_t value) {
    std::size_t width = DigitCount(value);
    const std::size_t count = width;
    char* end = out + width;
    for (; width >= 2; width -= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (width == 1) *--end = static_cast<char>('0' + value);
    return count;
}

// The same; the one to four digits of a shown amount take no loop and no call.
inline std::size_t WriteDigits(char* out, std::uint64_t value) {
    if (value < 10) {
        out[0] = static_cast<char>('0' + value);
        return 1;
    }
    if (value < 100) {
        std::memcpy(out, kDigitPairs + 2 * value, 2);
        return 2;
    }
    if (value < 1000) {
        out[0] = static_cast<char>('0' + value / 100);
        std::memcpy(out + 1, kDigitPairs + 2 * (value % 100), 2);
        return 3;
    }
    if (value < 10000) {
        std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
        std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
        return 4;
    }
    return WriteLongDigits(out, value);
}

// value × 10^precision rounded to a whole number, midpoints away from zero, as the platform's
// number formatting does. The caller makes sure the product is below 2^53 and value is not
// negative. The product is taken exactly (a fused multiply-add recovers its low part), so a
// midpoint is recognised only when the stored binary value really is one.
std::uint64_t RoundScaled(double value, int precision) {
    const double scale = kPowersOfTen[precision];
    const double high = value * scale;
    // high is below 2^53 and not negative, so the integer cast is its floor.
    auto rounded = static_cast<std::uint64_t>(high);
    const double rest = high - static_cast<double>(rounded);
    if (rest > 0.5 || (rest == 0.5 && std::fma(value, scale, -high) >= 0)) ++rounded;
    return rounded;
}

class TextWriter {
public:
    TextWriter(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    void Put(char c) { out_[length_++] = c; }
    void Put(std::string_view s) {
        std::memcpy(out_ + length_, s.data(), s.size());
        length_ += s.size();
    }
    // Where the next character goes, for writers that fill the buffer themselves.
    char* Cursor() { return out_ + length_; }
    void Advance(std::size_t count) { length_ += count; }
    // Digits of an unsigned integer; returns how many were written.
    std::size_t PutDigits(std::uint64_t value) {
        const std::size_t count = WriteDigits(out_ + length_, value);
        length_ += count;
        return count;
    }
    void PutZeroPadded(std::uint64_t value, std::size_t width) {
        char* end = out_ + length_ + width;
        length_ += width;
        for (; width >= 2; width -= 2) {
            end -= 2;
            std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
            value /= 100;
        }
        if (width == 1) *--end = static_cast<char>('0' + value % 10);
    }
    void PutPrinted(const char* pattern, int precision, double value) {
        const int written = std::snprintf(out_ + length_, capacity_ - length_, pattern, precision, value);
        if (written > 0) length_ += static_cast<std::size_t>(written);
    }
    std::size_t Length() const { return length_; }

private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

bool PutNonFinite(TextWriter& w, double value) {
    if (std::isnan(value)) {
        w.Put("NaN");
        return true;
    }
    if (std::isinf(value)) {
        w.Put(value < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

// Fixed-point with midpoints rounded away from zero.
void PutFixed(TextWriter& w, double value, int precision) {
    if (PutNonFinite(w, value)) return;
    if (value < 0) w.Put('-');
    const double a = std::fabs(value);
    if (precision <= kMaxExactPrecision && a * kPowersOfTen[precision] < kExactIntegerLimit) {
        const std::uint64_t rounded = RoundScaled(a, precision);
        const std::uint64_t unit = kIntegerPowersOfTen[precision];
        w.PutDigits(rounded / unit);
        if (precision > 0) {
            w.Put('.');
            w.PutZeroPadded(rounded % unit, static_cast<std::size_t>(precision));
        }
        return;
    }
    w.PutPrinted("%.*f", precision, a);
}

// Up to 15 significant digits, exponent form outside 1e-5 … 1e15.
void PutGeneral(TextWriter& w, double value) {
    if (PutNonFinite(w, value)) return;
    w.PutPrinted("%.*G", 15, value);
}

// At most three figures, the fraction truncated: 1.5K, 12.3K, 123K, 2.29K.
void PutThreeFigures(TextWriter& w, const Amount& amount) {
    const double c = amount.coefficient;
    if (!PutNonFinite(w, c)) {
        // Below 2^63 the integer cast truncates exactly, without a call into the maths library.
        const double whole = std::fabs(c) < 9.2e18 ? static_cast<double>(static_cast<std::int64_t>(c)) : std::trunc(c);
        // The sign goes by the coefficient, not its whole part, so −0.5M keeps its minus.
        if (c < 0) w.Put('-');
        const double wholeDigits = std::fabs(whole);
        std::size_t written = 0;
        if (wholeDigits < 1e19) {
            written = w.PutDigits(static_cast<std::uint64_t>(wholeDigits));
        } else {
            const std::size_t before = w.Length();
            w.PutPrinted("%.*f", 0, wholeDigits);
            written = w.Length() - before;
        }
        if (written < 3) {
            const std::size_t k = 3 - written;
            // (c − whole) × 10^k is below 1000 in size, so the cast truncates it exactly.
            const auto scaled = static_cast<std::int64_t>((c - whole) * kPowersOfTen[k]);
            if (scaled != 0) {
                const auto digits = static_cast<std::uint64_t>(scaled < 0 ? -scaled : scaled);
                w.Put('.');
                w.PutZeroPadded(digits, k);
            }
        }
    }
    w.Advance(WriteMagnitudeSuffix(amount.magnitude, w.Cursor()));
}

struct TextFormat {
    bool fixed = false;
    int precision = 0;
};

// "F2" → fixed with two decimals; "F" alone means the platform's default of two.
TextFormat ParseFormat(std::string_view format) {
    if (format.size() == 2 && format[0] == 'F' && format[1] == '2') return {true, 2};  // what the game passes
    if (format.empty() || (format[0] != 'F' && format[0] != 'f')) return {};
    if (format.size() == 1) return {true, 2};
    int precision = 0;
    for (const char ch : format.substr(1)) {
        if (ch < '0' || ch > '9') return {};
        precision = std::min(precision * 10 + (ch - '0'), kMaxPrecision);
    }
    return {true, precision};
}

std::size_t Compose(const Amount& amount, const TextFormat& format, char* out, std::size_t capacity) {
    TextWriter w(out, capacity);
    if (amount.magnitude == 0) {
        if (format.fixed) {
            PutFixed(w, amount.coefficient, 0);
        } else {
            PutGeneral(w, amount.coefficient);
        }
    } else if (amount.magnitude == 1 && amount.coefficient < 1) {
        const double value = amount.coefficient * 1000;
        if (format.fixed) {
            PutFixed(w, value, format.precision);
        } else {
            PutGeneral(w, value);
        }
    } else {
        PutThreeFigures(w, amount);
    }
    return w.Length();
}

std::size_t WriteMagnitudeSuffix(std::int32_t magnitude, char* out) {
    static constexpr std::string_view kOrdinalMark = "\u1D57\u02B0";  // ᵗʰ
    std::int64_t m = magnitude;
    const bool negative = m < 0;
    if (negative) m = -m;

    std::size_t length = 0;
    if (m < 5) {
        if (m > 0) out[length++] = kNamedSuffixes[m - 1];
    } else {
        // Bijective base 26: a … z, aa … zz, aaa …, like spreadsheet columns.
        char letters[8];
        std::size_t count = 0;
        for (std::int64_t n = m - 5 + 1; n > 0; n = (n - 1) / 26) {
            letters[count++] = static_cast<char>('a' + (n - 1) % 26);
        }
        for (std::size_t i = count; i > 0; --i) out[length++] = letters[i - 1];
    }
    if (negative) {
        std::memcpy(out + length, kOrdinalMark.data(), kOrdinalMark.size());
        length += kOrdinalMark.size();
    }
    return length;
}

std::string Text(const Amount& amount, std::string_view format) {
    char scratch[kScratchSize];
    return std::string(scratch, Compose(amount, ParseFormat(format), scratch, sizeof scratch));
}

std::string Text(const Amount& amount) {
    char scratch[kScratchSize];
    return std::string(scratch, Compose(amount, TextFormat{}, scratch, sizeof scratch));
}

}  // namespace reference

reference::Amount Plain(const BigAmount& a) { return {a.coefficient, a.magnitude}; }

BigAmount Raw(double coefficient, std::int32_t magnitude) {
    BigAmount raw;
    raw.coefficient = coefficient;
    raw.magnitude = magnitude;
    return raw;
}

std::string Describe(const BigAmount& a) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g x 1000^%d", a.coefficient, a.magnitude);
    return text;
}

// Bit for bit: the coefficient's pattern, not its value, so a sign of zero or a last bit shows.
void ExpectSame(const BigAmount& actual, const reference::Amount& expected, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.coefficient), std::bit_cast<std::uint64_t>(expected.coefficient))
        << what << ": " << Describe(actual) << " instead of " << expected.coefficient;
    EXPECT_EQ(actual.magnitude, expected.magnitude) << what;
}

// Coefficients at the edges of the fast paths: the ends of the normal range, rounding midpoints of
// two decimals and of the three figures, carries into a new digit or suffix, and both signs.
const std::vector<double> kEdgeCoefficients = {
    0.01,
    std::nextafter(0.01, 1.0),
    0.0125,
    0.05,
    0.125,
    0.3,
    0.5,
    0.999,
    0.9995,
    0.999995,
    0.99999,
    1,
    1.005,
    1.5,
    2.29,
    2.5,
    9.995,
    9.9999,
    10,
    12.345,
    99.995,
    99.999,
    100,
    123.456,
    500.5,
    999.4,
    999.5,
    999.6,
    999.995,
    999.999,
    std::nextafter(1000.0, 0.0),
};

// Fields set directly, outside the normal form, as a caller may.
const std::vector<BigAmount> kRawAmounts = {
    Raw(0, 0),
    Raw(-0.0, 0),
    Raw(0, 3),
    Raw(NAN, 0),
    Raw(NAN, 2),
    Raw(INFINITY, 1),
    Raw(-INFINITY, 0),
    Raw(1e300, 2),
    Raw(-1e300, 0),
    Raw(1e-300, 1),
    Raw(5e-324, 0),
    Raw(2e9, 3),
    Raw(1e12 - 0.5, 0),
    Raw(1e19, 4),
    Raw(-1e19, 1),
    Raw(123456789.5, 0),
    Raw(-0.75, 1),
    Raw(999999999.9, 7),
    Raw(0.004, 1),
    Raw(5000, 2),
    Raw(1.5, 2147483647),
    Raw(-2.5, -2147483647 - 1),
};

// Normal amounts: the edges above at many magnitudes and both signs, then random coefficients spread
// evenly over the digits of the normal range.
std::vector<BigAmount> NormalAmounts() {
    std::vector<BigAmount> amounts = {BigAmount::Zero()};
    for (const double c : kEdgeCoefficients) {
        for (const std::int32_t m : {0, 1, 2, 3, 5, 16, 17, 31, -1}) {
            amounts.push_back(BigAmount(c, m));
            amounts.push_back(BigAmount(-c, m));
        }
    }
    std::mt19937_64 random(20261223);
    std::uniform_real_distribution<double> digits(-2.0, 3.0);
    std::uniform_int_distribution<int> magnitude(-3, 40);
    for (int i = 0; i < 3000; ++i) {
        const double c = std::pow(10.0, digits(random)) * (random() % 5 == 0 ? -1 : 1);
        amounts.push_back(BigAmount(c, magnitude(random)));
    }
    // Whole and cent values, as prices and balances usually are, which land on rounding midpoints.
    for (int i = 0; i < 1000; ++i) {
        const double whole = static_cast<double>(random() % 2000000) / (random() % 2 == 0 ? 1 : 100);
        amounts.push_back(BigAmount(whole));
        amounts.push_back(BigAmount(whole / 1000, 1));
    }
    return amounts;
}

std::vector<BigAmount> AllAmounts() {
    std::vector<BigAmount> amounts = NormalAmounts();
    amounts.insert(amounts.end(), kRawAmounts.begin(), kRawAmounts.end());
    return amounts;
}

// Pairs: every edge and raw amount with every other, and random pairs of the rest.
std::vector<std::pair<BigAmount, BigAmount>> Pairs() {
    const std::vector<BigAmount> amounts = AllAmounts();
    std::vector<BigAmount> edges = kRawAmounts;
    for (std::size_t i = 0; i < 2 * kEdgeCoefficients.size() * 9 + 1; i += 3) edges.push_back(amounts[i]);
    std::vector<std::pair<BigAmount, BigAmount>> pairs;
    for (const BigAmount& a : edges) {
        for (const BigAmount& b : edges) pairs.emplace_back(a, b);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 40000; ++i)
        pairs.emplace_back(amounts[random() % amounts.size()], amounts[random() % amounts.size()]);
    // Near magnitudes, where the alignment and the carries happen.
    for (int i = 0; i < 20000; ++i) {
        const BigAmount& a = amounts[random() % amounts.size()];
        BigAmount b = amounts[random() % amounts.size()];
        b.magnitude = a.magnitude + static_cast<std::int32_t>(random() % 5) - 2;
        pairs.emplace_back(a, b);
    }
    return pairs;
}

TEST(BigAmountReference, ArithmeticMatchesBitForBit) {
    for (const auto& [a, b] : Pairs()) {
        const std::string what = Describe(a) + " with " + Describe(b);
        ExpectSame(a + b, reference::AlignedSum(Plain(a), Plain(b), 1.0), "sum of " + what);
        ExpectSame(a - b, reference::AlignedSum(Plain(a), Plain(b), -1.0), "difference of " + what);
        ExpectSame(a * b, reference::Multiply(Plain(a), Plain(b)), "product of " + what);
        ExpectSame(a / b, reference::Divide(Plain(a), Plain(b)), "quotient of " + what);
        BigAmount accumulated = a;
        accumulated += b;
        ExpectSame(accumulated, reference::AlignedSum(Plain(a), Plain(b), 1.0), "+= of " + what);
        accumulated = a;
        accumulated -= b;
        ExpectSame(accumulated, reference::AlignedSum(Plain(a), Plain(b), -1.0), "-= of " + what);
        if (::testing::Test::HasFailure()) return;  // one pair's report is enough to go on
    }
}

TEST(BigAmountReference, ScalingAndConversionMatchBitForBit) {
    const std::vector<double> factors = {1.25, 0.5, 1000, 0.001, -3, 1e-30, 1e30, 0, 1.0 / 3};
    for (const BigAmount& a : AllAmounts()) {
        const std::string what = Describe(a);
        for (const double d : factors) {
            ExpectSame(a * d, reference::Normalised(a.coefficient * d, a.magnitude), what + " times a double");
            ExpectSame(a / d, reference::Normalised(a.coefficient / d, a.magnitude), what + " over a double");
            ExpectSame(d + a, reference::AlignedSum(reference::Normalised(d, 0), Plain(a), 1.0), "double plus " + what);
        }
        ExpectSame(BigAmount(a.coefficient, a.magnitude), reference::Normalised(a.coefficient, a.magnitude),
                   "construction of " + what);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.ToDouble()),
                  std::bit_cast<std::uint64_t>(reference::ToDouble(Plain(a))))
            << what;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(BigAmountReference, ComparisonMatches) {
    for (const auto& [a, b] : Pairs()) {
        const int expected = reference::CompareTo(Plain(a), Plain(b));
        const std::string what = Describe(a) + " vs " + Describe(b);
        EXPECT_EQ(a.CompareTo(b), expected) << what;
        EXPECT_EQ(a < b, expected < 0) << what;
        EXPECT_EQ(a >= b, expected >= 0) << what;
        EXPECT_EQ(a > b, expected > 0) << what;
        EXPECT_EQ(a <= b, expected <= 0) << what;
        if (::testing::Test::HasFailure()) return;
    }
}

// Every route to the text (a roomy buffer, a tight one, the value type and the owned string) in the
// formats the game and its logs use. The value type holds at most its capacity.
TEST(BigAmountReference, TextMatchesByteForByte) {
    for (const BigAmount& a : AllAmounts()) {
        for (const std::string_view format : {"F2", "F0", "F3", "F", ""}) {
            const std::string expected = reference::Text(Plain(a), format);
            const std::string what = Describe(a) + " as \"" + std::string(format) + "\"";
            EXPECT_EQ(a.ToString(format), expected) << what;
            EXPECT_EQ(a.Text(format).View(), expected.substr(0, AmountText::kCapacity)) << what;
            char roomy[64];
            EXPECT_EQ(a.WriteText(roomy, sizeof roomy, format), expected.size()) << what;
            EXPECT_EQ(std::string(roomy), expected.substr(0, sizeof roomy - 1)) << what;
            char tight[8];
            EXPECT_EQ(a.WriteText(tight, sizeof tight, format), expected.size()) << what;
            EXPECT_EQ(std::string(tight), expected.substr(0, sizeof tight - 1)) << what;
        }
        const std::string general = reference::Text(Plain(a));
        EXPECT_EQ(a.ToString(), general) << Describe(a);
        EXPECT_EQ(a.Text().View(), general.substr(0, AmountText::kCapacity)) << Describe(a);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace mf
