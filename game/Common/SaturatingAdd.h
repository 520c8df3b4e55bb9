#pragma once
#include <cstdint>
#include <limits>

// a + b held within the 32-bit range: the game's counters (money, stars, the level number, the run
// money) stop at the largest and smallest amount instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
