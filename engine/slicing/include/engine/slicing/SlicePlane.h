#pragma once
#include "engine/core/Math.h"

namespace engine {

// A cutting plane through `point` with the normal `normal` (any length but zero). The positive
// side is where the normal points.
struct SlicePlane {
    Vec3 normal{0, 1, 0};
    Vec3 point{0, 0, 0};

    // Signed distance of p (in the units of the normal's length).
    float Side(const Vec3& p) const { return glm::dot(normal, p - point); }
    // The same plane in another space, given the matrix that maps this plane's space into it.
    SlicePlane Transformed(const Mat4& m) const;
};

} // namespace engine
