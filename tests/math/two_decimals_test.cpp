/*
 * Compares the two-decimal float writer with snprintf's "%.2f", character by character, over
 * chosen hard values, pseudo-random bit patterns and small fractions. Comparing text rather than
 * numbers catches a lost sign on zero and lets NaN be compared at all.
 */
#include "math/two_decimals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace mf {
namespace {

std::string Printed(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

std::string Written(float value) {
    char buffer[kTwoDecimalsCapacity];
    // The std::string copies the characters out, because buffer ends with this call.
    return std::string(TwoDecimals(value, buffer));
}

TEST(TwoDecimals, MatchesTheLibraryOnItsHardCases) {
    const float inf = std::numeric_limits<float>::infinity();
    // 0.125, 0.375, 0.625 and 0.875 are exact in binary and so are true ties, while 0.005f is
    // stored slightly below 0.005 and rounds down to 0.00.
    const float cases[] = {0.0f,           -0.0f,  0.125f,     -0.125f, 0.375f, 0.625f,        0.875f,
                           2.5f / 100,     0.005f, 0.015f,     -0.004f, 0.995f, 9.995f,        99.995f,
                           1.0f / 3,       -0.5f,  123456.78f, 1e13f,   1e14f,  9.0071993e13f, 3.4028235e38f,
                           -3.4028235e38f, 1e-45f, -1e-45f,    inf,     -inf,   std::nanf(""), -std::nanf("")};
    for (const float value : cases) EXPECT_EQ(Written(value), Printed(value)) << std::bit_cast<std::uint32_t>(value);
}

TEST(TwoDecimals, MatchesTheLibraryOverASweepOfFloats) {
    // Every exponent from the tiny to the huge, with assorted significands, both signs.
    std::uint32_t bits = 0x9e3779b9u;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned overflow wraps, so every run walks the same sequence and a failing bit pattern
        // can be reproduced.
        bits = bits * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(bits);
        ASSERT_EQ(Written(value), Printed(value)) << bits;
    }
    // Fingers across a phone screen, as a drag's line writes them.
    for (float x = 0; x <= 540; x += 0.25f) {
        const float u = x / 540 - 0.5f;
        ASSERT_EQ(Written(u), Printed(u)) << x;
    }
}

}  // namespace
}  // namespace mf
