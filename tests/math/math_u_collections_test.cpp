#include "math/math_u_collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>

namespace mf::MathU {
namespace {

TEST(Shuffle, KeepsTheElementsAndRepeatsWithTheSameSeed) {
    std::vector<int> first(20), second(20);
    std::iota(first.begin(), first.end(), 0);
    std::iota(second.begin(), second.end(), 0);
    Random a(7), b(7);
    Shuffle(first, a);
    Shuffle(second, b);
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(first, expected);  // 20 elements left in order would be a 1 in 20! chance
}

TEST(Shuffle, ShortListsStayAsTheyAre) {
    Random random(1);
    std::vector<std::string> empty;
    Shuffle(empty, random);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one = {"only"};
    Shuffle(one, random);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(Shuffle, EveryOrderIsEquallyLikely) {
    // Fisher-Yates gives each of the 6 orders of 3 elements; an off-by-one in the draw range
    // (Sattolo's cycle, or j in [0, n)) leaves some orders out or favours others.
    Random random(2024);
    std::map<std::array<int, 3>, int> counts;
    constexpr int kRuns = 12000;
    for (int run = 0; run < kRuns; ++run) {
        int items[3] = {0, 1, 2};
        Shuffle(items, random);
        ++counts[{items[0], items[1], items[2]}];
    }
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, kRuns / 6, 150) << order[0] << order[1] << order[2];
}

TEST(GetPrimeFactors, AscendingFactorsEachLogged) {
    struct Case {
        int n;
        std::vector<int> factors;
    };
    const Case cases[] = {
        {1, {1}},
        {2, {2}},
        {4, {2, 2}},
        {12, {2, 2, 3}},
        {49, {7, 7}},
        {97, {97}},
        {121, {11, 11}},
        {360, {2, 2, 2, 3, 3, 5}},
        {1001, {7, 11, 13}},
        {2147483646, {2, 3, 3, 7, 11, 31, 151, 331}},
        {2147483647, {2147483647}},  // the divisor's square must not overflow on the way
    };
    for (const Case& c : cases) {
        DebugLog log;
        EXPECT_EQ(GetPrimeFactors(c.n, log), c.factors) << c.n;
        std::vector<std::string> lines;
        for (int f : c.factors) lines.push_back(std::to_string(f));
        EXPECT_EQ(log.Lines(), lines) << c.n;
    }
}

}  // namespace
}  // namespace mf::MathU
