#include "economy/big_amount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mf {
namespace {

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

class TextWriter {
public:
    explicit TextWriter(char* out) : out_(out) {}

    void Put(char c) { out_[length_++] = c; }
    void Put(std::string_view s) {
        std::memcpy(out_ + length_, s.data(), s.size());
        length_ += s.size();
    }
    void PutRepeated(char c, std::size_t count) {
        std::memset(out_ + length_, c, count);
        length_ += count;
    }
    // Digits of an unsigned integer; returns how many were written.
    std::size_t PutDigits(std::uint64_t value) {
        char digits[20];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (std::size_t i = count; i > 0; --i) Put(digits[i - 1]);
        return count;
    }
    void PutZeroPadded(std::uint64_t value, std::size_t width) {
        char digits[20];
        for (std::size_t i = width; i > 0; --i) {
            digits[i - 1] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        Put(std::string_view(digits, width));
    }
    void PutPrinted(const char* pattern, int precision, double value) {
        const int written = std::snprintf(out_ + length_, kScratchSize - length_, pattern, precision, value);
        if (written > 0) length_ += static_cast<std::size_t>(written);
    }
    std::size_t Length() const { return length_; }

private:
    char* out_;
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

// Fixed-point with midpoints rounded away from zero, as the platform's number formatting does.
// The product value × 10^p is taken exactly (a fused multiply-add recovers its low part), so a
// midpoint is recognised only when the stored binary value really is one.
void PutFixed(TextWriter& w, double value, int precision) {
    if (PutNonFinite(w, value)) return;
    if (value < 0) w.Put('-');
    const double a = std::fabs(value);
    if (precision <= kMaxExactPrecision && a * kPowersOfTen[precision] < kExactIntegerLimit) {
        const double scale = kPowersOfTen[precision];
        const double high = a * scale;
        const double low = std::fma(a, scale, -high);
        const double whole = std::floor(high);
        const double rest = high - whole;
        auto rounded = static_cast<std::uint64_t>(whole);
        if (rest > 0.5 || (rest == 0.5 && low >= 0)) ++rounded;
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

std::size_t DigitCount(std::uint64_t value) {
    std::size_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// At most three figures, the fraction truncated: 1.5K, 12.3K, 123K, 2.29K.
void PutThreeFigures(TextWriter& w, const BigAmount& amount) {
    const double c = amount.coefficient;
    if (!PutNonFinite(w, c)) {
        const double whole = std::trunc(c);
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
            const double fraction = std::fabs(std::trunc((c - whole) * kPowersOfTen[k]));
            if (fraction > 0) {
                const auto digits = static_cast<std::uint64_t>(fraction);
                w.Put('.');
                w.PutRepeated('0', k - DigitCount(digits));
                w.PutDigits(digits);
            }
        }
    }
    char suffix[kMaxSuffixLength];
    w.Put(std::string_view(suffix, WriteMagnitudeSuffix(amount.magnitude, suffix)));
}

struct TextFormat {
    bool fixed = false;
    int precision = 0;
};

// "F2" → fixed with two decimals; "F" alone means the platform's default of two.
TextFormat ParseFormat(std::string_view format) {
    if (format.empty() || (format[0] != 'F' && format[0] != 'f')) return {};
    if (format.size() == 1) return {true, 2};
    int precision = 0;
    for (const char ch : format.substr(1)) {
        if (ch < '0' || ch > '9') return {};
        precision = std::min(precision * 10 + (ch - '0'), kMaxPrecision);
    }
    return {true, precision};
}

std::size_t Compose(const BigAmount& amount, const TextFormat& format, char* scratch) {
    TextWriter w(scratch);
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

std::size_t CopyOut(const char* scratch, std::size_t length, char* buffer, std::size_t capacity) {
    if (capacity > 0) {
        const std::size_t copied = std::min(length, capacity - 1);
        std::memcpy(buffer, scratch, copied);
        buffer[copied] = '\0';
    }
    return length;
}

std::string ToOwnedString(const BigAmount& amount, const TextFormat& format) {
    char scratch[kScratchSize];
    return std::string(scratch, Compose(amount, format, scratch));
}

AmountText ToAmountText(const BigAmount& amount, const TextFormat& format) {
    char scratch[kScratchSize];
    const std::size_t length = Compose(amount, format, scratch);
    AmountText text;
    CopyOut(scratch, length, text.data, sizeof text.data);
    text.length = static_cast<std::uint8_t>(std::min(length, AmountText::kCapacity));
    return text;
}

}  // namespace

std::size_t BigAmount::WriteText(char* buffer, std::size_t capacity, std::string_view format) const {
    char scratch[kScratchSize];
    return CopyOut(scratch, Compose(*this, ParseFormat(format), scratch), buffer, capacity);
}

std::size_t BigAmount::WriteText(char* buffer, std::size_t capacity) const {
    char scratch[kScratchSize];
    return CopyOut(scratch, Compose(*this, TextFormat{}, scratch), buffer, capacity);
}

AmountText BigAmount::Text(std::string_view format) const { return ToAmountText(*this, ParseFormat(format)); }

AmountText BigAmount::Text() const { return ToAmountText(*this, TextFormat{}); }

std::string BigAmount::ToString(std::string_view format) const { return ToOwnedString(*this, ParseFormat(format)); }

std::string BigAmount::ToString() const { return ToOwnedString(*this, TextFormat{}); }

std::size_t WriteMagnitudeSuffix(std::int32_t magnitude, char* out) {
    static constexpr std::string_view kNamed[] = {"", "K", "M", "B", "T"};
    static constexpr std::string_view kOrdinalMark = "\u1D57\u02B0";  // ᵗʰ
    std::int64_t m = magnitude;
    const bool negative = m < 0;
    if (negative) m = -m;

    std::size_t length = 0;
    if (m < 5) {
        std::memcpy(out, kNamed[m].data(), kNamed[m].size());
        length = kNamed[m].size();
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

}  // namespace mf
