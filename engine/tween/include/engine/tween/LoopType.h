#pragma once
#include <cstdint>

namespace engine {

// How a tween with more than one loop repeats. Stable numeric values (stored in content).
enum class LoopType : int32_t {
    Restart = 0,     // each loop starts again from the start value
    Yoyo = 1,        // loops go forth and back
    Incremental = 2, // each loop continues from where the last one ended, adding the change again
};

inline constexpr int32_t kLoopTypeCount = 3;
inline bool IsValidLoopType(int32_t value) { return value >= 0 && value < kLoopTypeCount; }

} // namespace engine
