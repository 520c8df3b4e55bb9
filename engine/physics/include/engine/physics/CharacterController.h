#pragma once
#include <cstdint>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

// The kinematic capsule mover: a vertical capsule that moves only by Move(), sweeping through the
// world and sliding along solid colliders it collides with (by the layer matrix), climbing steps
// up to stepOffset and refusing slopes steeper than slopeLimit. Triggers never stop it. Colliders
// on descendants without a nearer body move with it and report triggers as its own. It is itself a
// Collider (the one that trigger callbacks pass for it). Setting the transform places it without a
// sweep (disable it, place it, enable it, as a habit that also keeps game code clear).
class CharacterController : public Collider {
public:
    static constexpr std::string_view RegisteredName = "CharacterController";
    float radius = 0.5f;
    float height = 2.0f;      // whole height including both caps
    float slopeLimit = 45.0f; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f; // gap kept to surfaces so the next sweep starts outside them

    // Moves by `displacement` (world space, metres); returns CollisionFlags of what it touched.
    uint32_t Move(const Vec3& displacement);
    // The last Move ended standing on a walkable surface.
    bool IsGrounded() const { return (lastFlags_ & CollisionFlags::Below) != 0; }
    uint32_t LastCollisionFlags() const { return lastFlags_; }
    // The velocity of the last Move (displacement over the time since the previous one).
    Vec3 Velocity() const { return velocity_; }

    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;

private:
    friend class physics_detail::World;
    uint32_t lastFlags_ = CollisionFlags::None;
    Vec3 velocity_{0, 0, 0};
};

} // namespace engine
