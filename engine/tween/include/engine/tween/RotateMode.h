#pragma once
#include <cstdint>

namespace engine {

// How a rotation tween given by Euler angles turns. Stable numeric values.
enum class RotateMode : int32_t {
    Fast = 0,          // the shortest path between the start and end orientation (never > 180°)
    FastBeyond360 = 1, // the Euler angles are interpolated literally: 360 is a full turn
};

} // namespace engine
