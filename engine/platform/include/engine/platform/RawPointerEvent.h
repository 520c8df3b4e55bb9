#pragma once
#include "engine/core/Math.h"

namespace engine {

// A pointer event as the platform reports it, before any UI routing. Window backends queue them
// on the PlatformBackend (PlatformBackend::TakePointerEvents); the input system drains the queue
// once per frame in the input phase. Headless runs queue replayed events the same way.
//
// pointerId: touches 0, 1, ... (the finger index); mouse buttons -1 left, -2 right, -3 middle.
// A mouse move with no button held reports pointerId -1. Mouse events that the platform makes up
// from touches are dropped, so one finger is never seen twice.
struct RawPointerEvent {
    enum Type { Down, Up, Move, Scroll };

    int pointerId = -1;
    Type type = Move;
    Vec2 position{0, 0}; // pixels, origin at the bottom left of the screen
    Vec2 scroll{0, 0};   // Scroll only: wheel steps, +y away from the user
};

} // namespace engine
