// Amounts from arbitrary bits: every operation's result is in normal form, comparisons agree with
// themselves, and the text never runs past a buffer and reads the same through every way of writing it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "economy/big_amount.h"
#include "fuzz_bytes.h"

namespace {

using mf::BigAmount;

using mf::fuzz::Bytes;
using mf::fuzz::Require;

bool IsNormal(const BigAmount& a) {
    if (a.coefficient == 0) return a.magnitude == 0;
    const double size = std::fabs(a.coefficient);
    return std::isfinite(a.coefficient) && size >= 0.01 && size < 1000;
}

void CheckText(const BigAmount& a, std::string_view format) {
    const std::string whole = a.ToString(format);
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        const std::size_t length = a.WriteText(buffer, capacity, format);
        Require(length == whole.size());
        for (std::size_t i = capacity; i < sizeof buffer; ++i) Require(buffer[i] == 'x');
        if (capacity == 0) continue;
        const std::size_t kept = std::min(length, capacity - 1);
        Require(buffer[kept] == '\0' && whole.compare(0, kept, buffer, kept) == 0);
    }
    const mf::AmountText text = a.Text(format);
    Require(text.View() == std::string_view(whole).substr(0, mf::AmountText::kCapacity));
    Require(a.Text().View() == std::string_view(a.ToString()).substr(0, mf::AmountText::kCapacity));
}

void CheckComparison(const BigAmount& a, const BigAmount& b) {
    const int ab = a.CompareTo(b);
    Require(ab >= -1 && ab <= 1);
    Require(a.CompareTo(a) == 0);
    // Unordered pairs cannot arise from normal amounts, so the order is a strict one.
    Require((ab < 0) == (b.CompareTo(a) > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const double ac = in.Take<double>();
    const std::int32_t am = in.Take<std::int32_t>();
    const double bc = in.Take<double>();
    const std::int32_t bm = in.Take<std::int32_t>();
    const double d = in.Take<double>();
    const std::string_view format = in.Rest().substr(0, 8);

    const BigAmount a(ac, am), b(bc, bm), plain(d);
    const BigAmount results[] = {a, b, plain, a + b, a - b, a * b, a / b, a * d, a / d, d + b};
    for (const BigAmount& r : results) {
        Require(IsNormal(r));
        CheckText(r, format);
        CheckText(r, "F2");
    }
    CheckComparison(a, b);
    CheckComparison(a + b, a - b);
    return 0;
}
