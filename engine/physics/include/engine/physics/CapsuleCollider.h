#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along local axis `direction` (0 X, 1 Y, 2 Z). `height` is the whole
// length including both caps; a height below 2 × radius is a sphere.
class CapsuleCollider : public Collider {
public:
    static constexpr std::string_view RegisteredName = "CapsuleCollider";
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;
    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;
};

} // namespace engine
