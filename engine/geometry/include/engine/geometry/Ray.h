#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half line from origin along a unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
};

} // namespace engine
