#pragma once
#include <cstdint>

namespace engine {

// Axes a Rigidbody may not move along or turn about, as flags that combine with |
// (body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation).
struct RigidbodyConstraints {
    enum : int32_t {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
};

} // namespace engine
