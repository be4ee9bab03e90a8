#pragma once
// The value type of every balance, price and reward: a coefficient and a power of 1000.
// Arithmetic, comparison and the short text form never touch the heap, because amounts are
// added, compared and drawn every frame.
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

    constexpr BigAmount() = default;
    // Zero for 0 and for non-finite values; otherwise (value, 0) normalised.
    BigAmount(double value);  // NOLINT: amounts are written as plain numbers everywhere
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

BigAmount operator+(const BigAmount& a, const BigAmount& b);
BigAmount operator-(const BigAmount& a, const BigAmount& b);
BigAmount operator*(const BigAmount& a, const BigAmount& b);
BigAmount operator/(const BigAmount& a, const BigAmount& b);
BigAmount operator*(const BigAmount& a, double d);
BigAmount operator/(const BigAmount& a, double d);

inline BigAmount operator+(double a, const BigAmount& b) { return BigAmount(a) + b; }
inline BigAmount& operator+=(BigAmount& a, const BigAmount& b) { return a = a + b; }
inline BigAmount& operator-=(BigAmount& a, const BigAmount& b) { return a = a - b; }

inline bool operator<(const BigAmount& a, const BigAmount& b) { return a.CompareTo(b) < 0; }
inline bool operator>=(const BigAmount& a, const BigAmount& b) { return a.CompareTo(b) >= 0; }
inline bool operator>(const BigAmount& a, const BigAmount& b) { return a.CompareTo(b) > 0; }
inline bool operator<=(const BigAmount& a, const BigAmount& b) { return a.CompareTo(b) <= 0; }

// The letter suffix of a magnitude ("K", "M", "B", "T", then "a" … "z", "aa", …). Negative
// magnitudes, which the game never produces, read as the suffix of their absolute value with
// "ᵗʰ" appended. Returns the number of bytes written (at most kMaxSuffixLength, no NUL).
inline constexpr std::size_t kMaxSuffixLength = 12;
std::size_t WriteMagnitudeSuffix(std::int32_t magnitude, char* out);

}  // namespace mf
