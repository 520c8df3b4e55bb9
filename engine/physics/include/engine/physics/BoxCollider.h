#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full extents, local units, scaled by the object) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    void Fields(FieldVisitor& f) override;
};

} // namespace engine
