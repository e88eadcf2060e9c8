#pragma once

#include <cstdint>
#include <limits>

namespace Vrek {

// a + b for a balance: held at the limits of a 32-bit integer instead of wrapping around.
constexpr int AddCredits(int a, int64_t b) {
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    const int64_t sum = int64_t{a} + b;
    return static_cast<int>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
}

}  // namespace Vrek
