#include "math/two_decimals.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace mf {

std::string_view TwoDecimals(float value, char (&buffer)[kTwoDecimalsCapacity]) {
    // A float's 24 significant bits times the 7 of 100 fit in a double's 53, so the hundredths
    // are exact here, and so is the fraction left after the whole ones: the rounding below sees
    // the stored value itself, as the C library's does.
    const double hundredths = std::fabs(static_cast<double>(value)) * 100.0;
    if (!(hundredths < 0x1p53)) {  // beyond whole integers, infinite or NaN: rare, left to the library
        const int written = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        return {buffer, written > 0 ? static_cast<std::size_t>(written) : 0};
    }
    auto rounded = static_cast<std::uint64_t>(hundredths);
    const double rest = hundredths - static_cast<double>(rounded);
    if (rest > 0.5 || (rest == 0.5 && (rounded & 1) != 0)) ++rounded;

    char* end = buffer + sizeof buffer;
    char* at = end;
    *--at = static_cast<char>('0' + rounded % 10);
    *--at = static_cast<char>('0' + rounded / 10 % 10);
    *--at = '.';
    std::uint64_t whole = rounded / 100;
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (std::signbit(value)) *--at = '-';
    return {at, static_cast<std::size_t>(end - at)};
}

}  // namespace mf
