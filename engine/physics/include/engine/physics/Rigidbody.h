#pragma once
#include <string_view>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
class World;
} // namespace physics_detail

// A simulated body. The solid colliders on its object and on descendants that have no nearer
// body or mover make up its shape. Dynamic by default (moved by gravity, forces and contacts);
// kinematic bodies follow their transform and push dynamic ones. The transform is written back
// after every physics step. Disabling the body takes it and its colliders out of the world.
class Rigidbody : public Component {
public:
    static constexpr std::string_view RegisteredName = "Rigidbody";
    float mass = 1.0f; // kg; a dynamic body's mass is clamped to at least 0.001
    float drag = 0.0f; // linear damping per second: v *= max(0, 1 - drag × dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int32_t constraints = RigidbodyConstraints::None; // RigidbodyConstraints flags

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // Force and Acceleration act over the next physics step; Impulse and VelocityChange change the
    // velocity at once. Locked axes (constraints) are not affected. No effect on kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // The world-space centre the forces act on (the object's origin).
    Vec3 Position() const;
    bool IsSleeping() const;
    void WakeUp();

    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;
    void Enabled() override;
    void Disabled() override;

    physics_detail::BodyRecord* Record() const { return record_; }

private:
    friend class PhysicsWorld;
    friend struct physics_detail::BodyRecord;
    friend class physics_detail::World;
    physics_detail::BodyRecord* record_ = nullptr;
    // Velocities set before the body entered the world, applied when it does.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    ReportOnce reports_; // an engine without a physics world
};

} // namespace engine
