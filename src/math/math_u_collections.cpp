#include "math/math_u_collections.h"

#include <cstdint>
#include <string>

namespace mf::MathU {

std::vector<int> GetPrimeFactors(int n, DebugLog& log) {
    std::vector<int> factors;
    auto found = [&](int factor) {
        factors.push_back(factor);
        log.Write(std::to_string(factor));
    };
    // Divisors 2, 3, 5, then 7, 11, 13, 17, ... stepping +2 and +4 to skip multiples of 2 and 3.
    // The square is taken in 64 bits: near INT_MAX a 32-bit divisor squared would overflow.
    int divisor = 2;
    int step = 2;
    while (static_cast<int64_t>(divisor) * divisor <= n) {
        if (n % divisor == 0) {
            found(divisor);
            n /= divisor;
            continue;  // the same divisor may divide again
        }
        if (divisor < 5) {
            divisor = divisor == 2 ? 3 : 5;
        } else {
            divisor += step;
            step = 6 - step;
        }
    }
    found(n);
    return factors;
}

}  // namespace mf::MathU
