#pragma once
#include <cstdint>

// The kinds of unit the object pool keeps.
enum class UnitType : int32_t { Cell = 0 };
