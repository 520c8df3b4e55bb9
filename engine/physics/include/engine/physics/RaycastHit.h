#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;

// One hit of a query: where, the surface normal there, the distance along the query and the
// collider hit (valid during the call that returned it; hold a Ref<Collider> to keep it).
struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

} // namespace engine
