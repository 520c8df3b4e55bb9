#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the radius scales with the object's largest scale axis.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view RegisteredName = "SphereCollider";
    float radius = 0.5f;
    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;
};

} // namespace engine
