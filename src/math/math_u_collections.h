#pragma once
// MathU's list helpers: shuffling and prime factors.
#include <span>
#include <utility>
#include <vector>

#include "platform/debug_log.h"
#include "platform/random.h"

namespace mf::MathU {

// Fisher-Yates in place. The random source is passed in so a seeded scene shuffles the same way
// every run; each call draws afresh from it.
template <typename T>
void Shuffle(std::span<T> items, Random& random) {
    for (size_t i = items.size(); i > 1; --i) {
        const auto j = static_cast<size_t>(random.Range(0, static_cast<int>(i)));
        std::swap(items[j], items[i - 1]);
    }
}
template <typename T>
void Shuffle(std::vector<T>& items, Random& random) {
    Shuffle(std::span<T>(items), random);
}
template <typename T, size_t N>
void Shuffle(T (&items)[N], Random& random) {
    Shuffle(std::span<T>(items), random);
}

// Ascending prime factors of n by trial division; each is also written to the log. A number
// below 2 comes back as itself alone.
std::vector<int> GetPrimeFactors(int n, DebugLog& log);

}  // namespace mf::MathU
