#pragma once
// The value type of every balance, price and reward: a coefficient and a power of 1000.
// Arithmetic, comparison and the short text form never touch the heap, because amounts are
// added, compared and drawn every frame.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mf {

// Short text of an amount held by value, so the HUD can format without allocating.
struct AmountText {
    static constexpr std::size_t kCapacity = 63;
    char data[kCapacity + 1] = {};
    std::uint8_t length = 0;

    std::string_view View() const { return {data, length}; }
    const char* CStr() const { return data; }
};

struct BigAmount {
    // coefficient × 1000^magnitude. Both normal forms 0.3 × 1000^1 and 300 × 1000^0 are
    // legal; which one a value carries depends on how it was made, and it shows in its text.
    double coefficient = 0;
    std::int32_t magnitude = 0;
    // Always zero. It fills the four bytes after the magnitude, so an amount is two whole words with
    // nothing undefined in them and a new amount is copied straight out of the registers it was made
    // in; with those bytes left undefined, every sum and product was put together on the stack and
    // its magnitude read back from there before it was copied.
    std::int32_t zeroFill = 0;

    constexpr BigAmount() = default;
    // Zero for 0 and for non-finite values; otherwise (value, 0) normalised.
    BigAmount(double value)  // NOLINT: amounts are written as plain numbers everywhere
        : BigAmount(value, 0) {}
    BigAmount(double coefficient_, std::int32_t magnitude_);

    static constexpr BigAmount Zero() { return {}; }

    bool IsZero() const { return coefficient == 0; }
    double ToDouble() const;
    explicit operator double() const { return ToDouble(); }

    // −1 when this is less than other, 0 when equal, 1 when greater or unordered.
    int CompareTo(const BigAmount& other) const;

    // The format is "F<n>" (the game always passes "F2"); any other format gives the general
    // form. Writes at most capacity − 1 characters and a terminating NUL; returns the full
    // length of the text, like snprintf, so a short buffer can be detected.
    std::size_t WriteText(char* buffer, std::size_t capacity, std::string_view format) const;
    // The general form, for diagnostic lines.
    std::size_t WriteText(char* buffer, std::size_t capacity) const;

    AmountText Text(std::string_view format) const;
    AmountText Text() const;
    std::string ToString(std::string_view format) const;
    std::string ToString() const;
};

static_assert(sizeof(BigAmount) == 2 * sizeof(std::uint64_t), "an amount is two whole words, with no padding");

// Arithmetic and comparison are inline: they sit in every credit, price check and frame.
namespace big_amount_detail {

// 1000^0 … 1000^15: alignment beyond this many magnitudes cannot change a double anyway.
inline constexpr int kPowerTableSize = 16;
inline constexpr double kPowersOfThousand[kPowerTableSize] = {1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21,
                                                              1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45};

// The magnitude wraps like the platform's unchecked 32-bit integers instead of overflowing into
// undefined behaviour; no game amount gets anywhere near the ends.
inline std::int32_t WrappedAdd(std::int32_t m, std::int64_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m) + static_cast<std::uint32_t>(delta));
}

// The rare half of normalising: zero, non-finite, and coefficients that must be scaled into range.
// The result comes back by value, in registers: a half that wrote through references would pin the
// amount being built to memory on the common path too, and a copy of it read back whole right after
// its two fields were stored one by one stalls the load.
BigAmount NormalisedOutOfRange(double c, std::int32_t m);

// Whether a coefficient is in [0.01, 1000) and so left alone: 0.3 × 1000^1 stays as it is. NaN counts
// as out of range, so a 0 ÷ 0 gives zero like every other division by zero. Almost every result is
// already in range, so that is the one test on the way out of each operation: with the sign shifted
// out, the bits of the doubles in range are one unsigned interval, and NaN lies above it.
inline constexpr std::uint64_t kInRangeLowBits = std::bit_cast<std::uint64_t>(0.01) << 1;
inline constexpr std::uint64_t kInRangeHighBits = std::bit_cast<std::uint64_t>(1000.0) << 1;
inline bool InNormalRange(double c) {
    const std::uint64_t shifted = std::bit_cast<std::uint64_t>(c) << 1;
    return shifted - kInRangeLowBits < kInRangeHighBits - kInRangeLowBits;
}

// The rare half of AlignedSum: operands 16 or more magnitudes apart, where the smaller is ignored.
BigAmount FarApartSum(const BigAmount& a, const BigAmount& b, double sign);

// The result keeps the larger operand's magnitude: 1.2K − 900 stays 0.3 × 1000^1. The smaller
// operand is divided down to the larger's magnitude (a real division, so the sum rounds as it
// always has); equal magnitudes skip the division.
inline BigAmount AlignedSum(const BigAmount& a, const BigAmount& b, double sign) {
    const std::int64_t d = std::int64_t{a.magnitude} - b.magnitude;
    const bool aIsLarger = d >= 0;
    const auto apart = static_cast<std::uint64_t>(aIsLarger ? d : -d);
    if (apart >= kPowerTableSize) [[unlikely]]
        return FarApartSum(a, b, sign);
    const double larger = aIsLarger ? a.coefficient : sign * b.coefficient;
    double smaller = aIsLarger ? sign * b.coefficient : a.coefficient;
    if (apart != 0) smaller /= kPowersOfThousand[apart];
    return BigAmount(larger + smaller, aIsLarger ? a.magnitude : b.magnitude);
}

// What a coefficient scaled by 16 or more magnitudes stands for in a comparison: the largest
// double of its own sign, so a far larger negative amount still compares as less.
inline double OutOfRangeSide(double coefficient) {
    if (coefficient > 0) return DBL_MAX;
    if (coefficient < 0) return -DBL_MAX;
    return coefficient;  // zero stays zero, NaN stays unordered
}

// Both coefficients brought to the smaller magnitude, so they compare as plain doubles. The larger
// side is multiplied up; the other is multiplied by 1, which changes no double. Signs need no test
// of their own: scaling by a positive power keeps a positive side above a side of zero or less.
struct AlignedPair {
    double left;
    double right;
};

AlignedPair AlignFarApart(const BigAmount& a, const BigAmount& b);

// Indexed by the magnitude difference plus 15: the power that lifts the larger side, 1 for the other.
struct AlignmentScales {
    double left[2 * kPowerTableSize - 1];
    double right[2 * kPowerTableSize - 1];
};

inline constexpr AlignmentScales kAlignmentScales = [] {
    AlignmentScales scales{};
    for (int i = 0; i < 2 * kPowerTableSize - 1; ++i) {
        const int d = i - (kPowerTableSize - 1);
        scales.left[i] = kPowersOfThousand[d > 0 ? d : 0];
        scales.right[i] = kPowersOfThousand[d < 0 ? -d : 0];
    }
    return scales;
}();

inline AlignedPair Align(const BigAmount& a, const BigAmount& b) {
    const auto index = static_cast<std::uint64_t>(std::int64_t{a.magnitude} - b.magnitude + (kPowerTableSize - 1));
    if (index >= 2 * kPowerTableSize - 1) [[unlikely]]
        return AlignFarApart(a, b);
    return {a.coefficient * kAlignmentScales.left[index], b.coefficient * kAlignmentScales.right[index]};
}

}  // namespace big_amount_detail

inline BigAmount::BigAmount(double coefficient_, std::int32_t magnitude_)
    : coefficient(coefficient_), magnitude(magnitude_) {
    if (!big_amount_detail::InNormalRange(coefficient_)) [[unlikely]]
        *this = big_amount_detail::NormalisedOutOfRange(coefficient_, magnitude_);
}

inline double BigAmount::ToDouble() const {
    if (coefficient == 0) return 0;
    if (magnitude == 0) return coefficient;
    if (magnitude > 0 && magnitude < big_amount_detail::kPowerTableSize) {
        return coefficient * big_amount_detail::kPowersOfThousand[magnitude];
    }
    return coefficient * std::pow(1000.0, magnitude);
}

inline int BigAmount::CompareTo(const BigAmount& other) const {
    const auto [left, right] = big_amount_detail::Align(*this, other);
    // Less is −1, equal 0, and greater or unordered 1.
    return 1 - static_cast<int>(left <= right) - static_cast<int>(left < right);
}

inline BigAmount operator+(const BigAmount& a, const BigAmount& b) { return big_amount_detail::AlignedSum(a, b, 1.0); }
inline BigAmount operator-(const BigAmount& a, const BigAmount& b) { return big_amount_detail::AlignedSum(a, b, -1.0); }
inline BigAmount operator*(const BigAmount& a, const BigAmount& b) {
    return BigAmount(a.coefficient * b.coefficient,
                     big_amount_detail::WrappedAdd(a.magnitude, std::int64_t{b.magnitude}));
}
inline BigAmount operator/(const BigAmount& a, const BigAmount& b) {
    return BigAmount(a.coefficient / b.coefficient,
                     big_amount_detail::WrappedAdd(a.magnitude, -std::int64_t{b.magnitude}));
}
inline BigAmount operator*(const BigAmount& a, double d) { return BigAmount(a.coefficient * d, a.magnitude); }
inline BigAmount operator/(const BigAmount& a, double d) { return BigAmount(a.coefficient / d, a.magnitude); }

inline BigAmount operator+(double a, const BigAmount& b) { return BigAmount(a) + b; }
inline BigAmount& operator+=(BigAmount& a, const BigAmount& b) { return a = a + b; }
inline BigAmount& operator-=(BigAmount& a, const BigAmount& b) { return a = a - b; }

// Each is the three-way comparison's answer read directly: unordered counts as greater.
inline bool operator<(const BigAmount& a, const BigAmount& b) {
    const auto [left, right] = big_amount_detail::Align(a, b);
    return left < right;
}
inline bool operator>=(const BigAmount& a, const BigAmount& b) { return !(a < b); }
inline bool operator<=(const BigAmount& a, const BigAmount& b) {
    const auto [left, right] = big_amount_detail::Align(a, b);
    return left <= right;
}
inline bool operator>(const BigAmount& a, const BigAmount& b) { return !(a <= b); }

// The letter suffix of a magnitude ("K", "M", "B", "T", then "a" … "z", "aa", …). Negative
// magnitudes, which the game never produces, read as the suffix of their absolute value with
// "ᵗʰ" appended. Returns the number of bytes written (at most kMaxSuffixLength, no NUL).
inline constexpr std::size_t kMaxSuffixLength = 12;
std::size_t WriteMagnitudeSuffix(std::int32_t magnitude, char* out);

}  // namespace mf
