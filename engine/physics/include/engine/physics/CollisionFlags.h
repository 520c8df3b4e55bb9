#pragma once
#include <cstdint>

namespace engine {

// What a CharacterController::Move touched, as flags.
struct CollisionFlags {
    enum : uint32_t {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    };
};

} // namespace engine
