#include "economy/big_amount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mf {

BigAmount big_amount_detail::NormalisedOutOfRange(double c, std::int32_t m) {
    BigAmount normal;  // zero, for 0 and for non-finite values
    if (c == 0 || !std::isfinite(c)) return normal;
    while (std::fabs(c) < 0.01) {
        c *= 1000;
        m = WrappedAdd(m, -1);
    }
    while (std::fabs(c) >= 1000) {
        c /= 1000;  // a real division: 2300 becomes 2.2999999999999998 × 1000^1
        m = WrappedAdd(m, 1);
    }
    normal.coefficient = c;
    normal.magnitude = m;
    return normal;
}

BigAmount big_amount_detail::FarApartSum(const BigAmount& a, const BigAmount& b, double sign) {
    if (a.magnitude > b.magnitude) return BigAmount(a.coefficient, a.magnitude);
    return BigAmount(sign * b.coefficient, b.magnitude);
}

big_amount_detail::AlignedPair big_amount_detail::AlignFarApart(const BigAmount& a, const BigAmount& b) {
    if (a.magnitude > b.magnitude) return {OutOfRangeSide(a.coefficient), b.coefficient};
    return {a.coefficient, OutOfRangeSide(b.coefficient)};
}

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
[[gnu::noinline]] std::size_t WriteLongDigits(char* out, std::uint64_t value) {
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
constexpr std::uint64_t kFewDigitsLimit = 10000;

// The one to four digits of a value below kFewDigitsLimit. The digits are split off in 32 bits, where
// a division by 100 is one multiplication instead of a wide one and two shifts.
inline std::size_t WriteFewDigits(char* out, std::uint64_t wideValue) {
    const auto value = static_cast<std::uint32_t>(wideValue);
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
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
    return 4;
}

inline std::size_t WriteDigits(char* out, std::uint64_t value) {
    return value < kFewDigitsLimit ? WriteFewDigits(out, value) : WriteLongDigits(out, value);
}

// value × 10^precision rounded to a whole number, midpoints away from zero, as the platform's
// number formatting does. The caller makes sure the product is below 2^53 and value is not
// negative. The product is taken exactly (a fused multiply-add recovers its low part), so a
// midpoint is recognised only when the stored binary value really is one.
std::uint64_t RoundScaled(double value, int precision) {
    const double scale = kPowersOfTen[precision];
    const double high = value * scale;
    // high is below 2^53 and not negative, so the integer cast is its floor; a signed one, which the
    // machine does in one instruction where an unsigned one takes a test and a second path.
    auto rounded = static_cast<std::int64_t>(high);
    const double rest = high - static_cast<double>(rounded);
    if (rest > 0.5 || (rest == 0.5 && std::fma(value, scale, -high) >= 0)) ++rounded;
    return static_cast<std::uint64_t>(rounded);
}

// The same for no decimals: the scale is 1, so the product is exact and a midpoint always rounds up.
inline std::uint64_t RoundToWhole(double value) {
    auto rounded = static_cast<std::int64_t>(value);
    if (value - static_cast<double>(rounded) >= 0.5) ++rounded;
    return static_cast<std::uint64_t>(rounded);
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
void PutThreeFigures(TextWriter& w, const BigAmount& amount) {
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

std::size_t Compose(const BigAmount& amount, const TextFormat& format, char* out, std::size_t capacity) {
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

// The longest texts of the bounded kinds below: a sign, 16 digits below 2^53 and a point; the
// general form's "-1.23456789012345E-308"; a sign, 19 digits and the longest suffix.
constexpr std::size_t kFixedTextLimit = 1 + 16 + 1;
constexpr std::size_t kGeneralTextLimit = 22;
constexpr std::size_t kThreeFigureTextLimit = 1 + 19 + kMaxSuffixLength;
// A sign, 9 digits and the longest suffix; a sign, 12 digits below 10^12, a point and two decimals
// is shorter.
constexpr std::size_t kShownTextLimit = 1 + 9 + kMaxSuffixLength;

// An upper bound on the text's length when it is small and known without writing it, else 0:
// only fixed-point text of huge values or of many decimals needs the long scratch buffer.
std::size_t ShortTextLimit(const BigAmount& amount, const TextFormat& format) {
    const double c = amount.coefficient;
    if (amount.magnitude == 0 || (amount.magnitude == 1 && c < 1)) {
        if (!format.fixed) return kGeneralTextLimit;
        const double shown = amount.magnitude == 0 ? c : c * 1000;
        const int precision = amount.magnitude == 0 ? 0 : format.precision;
        const bool exact =
            precision <= kMaxExactPrecision && std::fabs(shown) * kPowersOfTen[precision] < kExactIntegerLimit;
        return exact ? kFixedTextLimit : 0;
    }
    return std::fabs(c) < 1e19 ? kThreeFigureTextLimit : 0;
}

// The suffix of a magnitude, its one-letter ones (K to z) without a call.
constexpr std::int32_t kFirstLetterMagnitude = 5;
constexpr std::int32_t kLastOneLetterMagnitude = kFirstLetterMagnitude + 25;

inline std::size_t WriteShortSuffix(std::int32_t magnitude, char* out) {
    if (magnitude >= 1 && magnitude < kFirstLetterMagnitude) {
        out[0] = kNamedSuffixes[magnitude - 1];
        return 1;
    }
    if (magnitude >= kFirstLetterMagnitude && magnitude <= kLastOneLetterMagnitude) {
        out[0] = static_cast<char>('a' + (magnitude - kFirstLetterMagnitude));
        return 1;
    }
    return WriteMagnitudeSuffix(magnitude, out);
}

// The three-figure form's fraction after `written` whole digits of a coefficient below 10^9: truncated
// to the figures left, (c − whole) × 10^k is below 100 in size, and nothing at all when it is 0.
// Returns the number of characters written.
inline std::size_t WriteShownFraction(char* out, double c, std::int64_t whole, std::size_t written) {
    if (written >= 3) return 0;
    const std::size_t k = 3 - written;
    const auto scaled = static_cast<std::int64_t>((c - static_cast<double>(whole)) * kPowersOfTen[k]);
    if (scaled == 0) return 0;
    const auto digits = static_cast<unsigned>(scaled < 0 ? -scaled : scaled);
    out[0] = '.';
    if (k == 2) {
        std::memcpy(out + 1, kDigitPairs + 2 * digits, 2);
        return 3;
    }
    out[1] = static_cast<char>('0' + digits);
    return 2;
}

// What the screen shows all the time, written without the general steps: a coefficient below 10^9
// and the "F2" of every on-screen amount. The text is the one Compose writes; 0 when the amount is
// not of this kind (every text has at least one character). The decimals are split off by a
// constant, which the compiler turns into a multiplication instead of a slow division.
constexpr double kShownCoefficientLimit = 1e9;
constexpr int kShownPrecision = 2;

// Always inlined: called with the format known, as for "F2", it loses every test of the format.
[[gnu::always_inline]] inline std::size_t ComposeShown(const BigAmount& amount, TextFormat format, char* out) {
    const double c = amount.coefficient;
    if (!(std::fabs(c) < kShownCoefficientLimit)) return 0;  // NaN fails too
    char* p = out;
    const bool thousandsBelowOne = amount.magnitude == 1 && c < 1;
    if (amount.magnitude == 0 || thousandsBelowOne) {
        if (!format.fixed) return 0;
        if (thousandsBelowOne && format.precision != kShownPrecision) return 0;
        const double value = thousandsBelowOne ? c * 1000 : c;
        if (value < 0) *p++ = '-';
        // Below 10^12 with two decimals, the scaled value stays below 2^53.
        if (!thousandsBelowOne)
            return static_cast<std::size_t>(p - out) + WriteDigits(p, RoundToWhole(std::fabs(value)));
        const std::uint64_t cents = RoundScaled(std::fabs(value), kShownPrecision);
        p += WriteDigits(p, cents / 100);
        *p++ = '.';
        std::memcpy(p, kDigitPairs + 2 * (cents % 100), 2);
        return static_cast<std::size_t>(p + 2 - out);
    }
    const auto whole = static_cast<std::int64_t>(c);
    if (c < 0) *p++ = '-';  // by the coefficient, so −0.5M keeps its minus
    const std::size_t written = WriteDigits(p, static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
    p += written;
    p += WriteShownFraction(p, c, whole, written);
    return static_cast<std::size_t>(p - out) + WriteShortSuffix(amount.magnitude, p);
}

std::size_t CopyOut(const char* scratch, std::size_t length, char* buffer, std::size_t capacity) {
    if (capacity > 0) {
        const std::size_t copied = std::min(length, capacity - 1);
        std::memcpy(buffer, scratch, copied);
        buffer[copied] = '\0';
    }
    return length;
}

// Straight into the caller's buffer when the text surely fits there, else through scratch and cut.
// Kept out of line, so the short path of "F2" below does not pay for this one's registers and frame.
[[gnu::noinline]] std::size_t WriteInto(const BigAmount& amount, const TextFormat& format, char* buffer,
                                        std::size_t capacity) {
    if (capacity > kShownTextLimit) {
        if (const std::size_t length = ComposeShown(amount, format, buffer); length != 0) {
            buffer[length] = '\0';
            return length;
        }
    }
    const std::size_t limit = ShortTextLimit(amount, format);
    if (limit != 0 && capacity > limit) {
        const std::size_t length = Compose(amount, format, buffer, capacity);
        buffer[length] = '\0';
        return length;
    }
    char scratch[kScratchSize];
    return CopyOut(scratch, Compose(amount, format, scratch, sizeof scratch), buffer, capacity);
}

std::string ToOwnedString(const BigAmount& amount, const TextFormat& format) {
    char scratch[kScratchSize];
    return std::string(scratch, Compose(amount, format, scratch, sizeof scratch));
}

constexpr TextFormat kShownFormat{true, kShownPrecision};

// "F2", read as one two-byte word.
bool IsShownFormat(std::string_view format) {
    static constexpr std::string_view kShown = "F2";
    if (format.size() != kShown.size()) return false;
    std::uint16_t word = 0;
    std::uint16_t shown = 0;
    std::memcpy(&word, format.data(), sizeof word);
    std::memcpy(&shown, kShown.data(), sizeof shown);
    return word == shown;
}

// Whether ComposeShown writes the text of this amount (in "F2" it takes every coefficient below 10^9).
inline bool IsShownKind(const BigAmount& amount) { return std::fabs(amount.coefficient) < kShownCoefficientLimit; }

// The "F2" text of an amount of the shown kind, with a terminating NUL. A function of its own, so the
// short path does not pay for the registers and frame of the long ones.
[[gnu::noinline]] std::size_t WriteShownF2(const BigAmount& amount, char* out) {
    const std::size_t length = ComposeShown(amount, kShownFormat, out);
    out[length] = '\0';
    return length;
}

// The suffixes of magnitudes 1 to 30, one letter each.
constexpr char kOneLetterSuffixes[] = "KMBTabcdefghijklmnopqrstuvwxyz";

// The kinds nearly every amount on screen is: up to four whole digits, a one-letter suffix, no
// rounding midpoint in the cents. Written without a single call, so without a frame; any other amount
// starts over on the full shown path, which may overwrite what was begun (the buffer has room). The
// text is the one ComposeShown writes; the amount is of the shown kind.
[[gnu::noinline]] std::size_t WriteCommonF2(const BigAmount& amount, char* out) {
    const double c = amount.coefficient;
    const std::int32_t m = amount.magnitude;
    char* p = out;
    *p = '-';
    p += c < 0;  // every kind's sign is the coefficient's: c × 1000 and c × 1 have it too
    if (m == 0) {
        const double size = std::fabs(c);
        if (!(size < kFewDigitsLimit - 0.5)) return WriteShownF2(amount, out);
        p += WriteFewDigits(p, RoundToWhole(size));
    } else if (m == 1 && c < 1) {
        // RoundScaled of the thousands with two decimals, its midpoint left to the full path.
        const double high = std::fabs(c * 1000) * kPowersOfTen[kShownPrecision];
        auto cents = static_cast<std::int64_t>(high);
        const double rest = high - static_cast<double>(cents);
        if (rest > 0.5) {
            ++cents;
        } else if (rest == 0.5) {
            return WriteShownF2(amount, out);
        }
        if (cents >= static_cast<std::int64_t>(kFewDigitsLimit * 100)) return WriteShownF2(amount, out);
        const auto shownCents = static_cast<std::uint32_t>(cents);  // below 10^6: its digits split in 32 bits
        p += WriteFewDigits(p, shownCents / 100);
        *p++ = '.';
        std::memcpy(p, kDigitPairs + 2 * (shownCents % 100), 2);
        p += 2;
    } else {
        if (m < 1 || m > kLastOneLetterMagnitude) return WriteShownF2(amount, out);
        const auto whole = static_cast<std::int64_t>(c);
        const auto wholeDigits = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
        if (wholeDigits >= kFewDigitsLimit) return WriteShownF2(amount, out);
        const std::size_t written = WriteFewDigits(p, wholeDigits);
        p += written;
        p += WriteShownFraction(p, c, whole, written);
        *p++ = kOneLetterSuffixes[m - 1];
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

// Whether the text is the "F2" of a shown amount into a buffer with room: what the screen asks for.
inline bool TakesShownPath(const BigAmount& amount, std::string_view format, std::size_t capacity) {
    return capacity > kShownTextLimit && IsShownFormat(format) && IsShownKind(amount);
}

// Every other text: the format read in full, then the general steps.
[[gnu::noinline]] std::size_t WriteFormatted(const BigAmount& amount, std::string_view format, char* buffer,
                                             std::size_t capacity) {
    return WriteInto(amount, ParseFormat(format), buffer, capacity);
}

// Into a text the caller returns by value: one named object on every path, so it is built in place
// and never copied.
void FillAmountText(AmountText& text, const BigAmount& amount, const TextFormat& format) {
    const std::size_t length = WriteInto(amount, format, text.data, sizeof text.data);
    text.length = static_cast<std::uint8_t>(std::min(length, AmountText::kCapacity));
}

}  // namespace

std::size_t BigAmount::WriteText(char* buffer, std::size_t capacity, std::string_view format) const {
    if (TakesShownPath(*this, format, capacity)) return WriteCommonF2(*this, buffer);
    return WriteFormatted(*this, format, buffer, capacity);
}

std::size_t BigAmount::WriteText(char* buffer, std::size_t capacity) const {
    return WriteInto(*this, TextFormat{}, buffer, capacity);
}

AmountText BigAmount::Text(std::string_view format) const {
    AmountText text;
    if (TakesShownPath(*this, format, sizeof text.data)) {
        text.length = static_cast<std::uint8_t>(WriteCommonF2(*this, text.data));  // far below the capacity
    } else {
        FillAmountText(text, *this, ParseFormat(format));
    }
    return text;
}

AmountText BigAmount::Text() const {
    AmountText text;
    FillAmountText(text, *this, TextFormat{});
    return text;
}

std::string BigAmount::ToString(std::string_view format) const {
    char shown[kShownTextLimit + 1];
    if (TakesShownPath(*this, format, sizeof shown)) return std::string(shown, WriteCommonF2(*this, shown));
    return ToOwnedString(*this, ParseFormat(format));
}

std::string BigAmount::ToString() const { return ToOwnedString(*this, TextFormat{}); }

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

}  // namespace mf
