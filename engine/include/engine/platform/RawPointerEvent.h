#pragma once
#include "engine/core/Math.h"

namespace engine {

// One pointer event as the platform delivers it, before any routing.
// pointerId: touches 0.., mouse buttons -1 left, -2 right, -3 middle.
// position: pixels, origin at the bottom-left corner of the screen.
struct RawPointerEvent {
    enum class Type { Down, Up, Move, Scroll };
    int pointerId = 0;
    Type type = Type::Move;
    Vec2 position{0, 0};
    Vec2 scroll{0, 0};
};

} // namespace engine
