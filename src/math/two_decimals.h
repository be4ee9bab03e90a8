#pragma once
// Writing a float with two decimals the way the C library's "%.2f" does, for text written every
// frame (a drag's log line): the same characters without the general formatter's cost.
#include <cstddef>
#include <string_view>

namespace mf {

// Room for the longest such text of a float ("-" and 39 digits, ".00").
constexpr std::size_t kTwoDecimalsCapacity = 48;

// The text of "%.2f" for `value`: the stored value rounded to the nearest hundredth (an exact
// half to the even one), a minus sign on every negative value (on "-0.00" too); NaN and infinity
// as the C library spells them. Written into `buffer`, which the result points into.
std::string_view TwoDecimals(float value, char (&buffer)[kTwoDecimalsCapacity]);

}  // namespace mf
