#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace Tarn::InputSystem {

// What the game reads of a pointer event: the pointer's id (one per finger; mouse buttons are
// negative) and its screen position in pixels, origin at the bottom-left corner.
// The engine's pointer event system fills it from its own event data at the surface's receivers.
struct PointerEventRecord {
    int32_t pointerId = 0;
    engine::Vec2 position{0, 0};
};

} // namespace Tarn::InputSystem
