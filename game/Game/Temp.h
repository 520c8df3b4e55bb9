#pragma once
#include <cstdint>

// The kind of a pick-up item, and the level type that keys a LevelTable.
enum class Temp : int32_t {
    None = 0,
    Something = 1,
};
