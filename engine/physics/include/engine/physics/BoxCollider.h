#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full extents, local units, scaled by the object) around `center`.
class BoxCollider : public Collider {
public:
    static constexpr std::string_view RegisteredName = "BoxCollider";
    Vec3 size{1, 1, 1};
    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;
};

} // namespace engine
