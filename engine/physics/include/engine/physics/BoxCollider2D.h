#pragma once
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A flat box in its object's local XY plane: `size` wide and high around `offset`. Ray casts and
// sphere casts hit it (the pointer event system's ray caster does) and, as a trigger, it reports
// overlaps with bodies and movers; it is not simulated (nothing collides with it).
class BoxCollider2D : public Collider {
public:
    static constexpr std::string_view RegisteredName = "BoxCollider2D";
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;

protected:
    bool IsSimulated() const override { return false; }
};

} // namespace engine
