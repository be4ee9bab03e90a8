#pragma once
// A seedable random source, so a test or a headless run with --seed repeats exactly.
#include <cstdint>

namespace mf {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed) {
        state_ = seed ? seed : 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 4; ++i) Next();
    }
    // splitmix64: tiny, fast and good enough for gameplay.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1].
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }
    // Uniform in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return min + static_cast<int>(Next() % static_cast<uint64_t>(maxExclusive - min));
    }

private:
    uint64_t state_ = 0;
};

}  // namespace mf
