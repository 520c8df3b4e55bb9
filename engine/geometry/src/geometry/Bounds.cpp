/*
 * Grows a box to take in a point, and tests points, counting those on a face as inside.
 */
#include "engine/geometry/Bounds.h"

namespace engine {

void Bounds::Encapsulate(const Vec3& p) {
    const Vec3 mn = glm::min(Min(), p), mx = glm::max(Max(), p);
    *this = FromMinMax(mn, mx);
}

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

} // namespace engine
