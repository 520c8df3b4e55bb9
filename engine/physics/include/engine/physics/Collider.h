#pragma once
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class CharacterController;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
class World;
} // namespace physics_detail

// A collision shape on its object: solid, or a trigger that reports overlaps instead of pushing.
// Its pose follows the object's transform (also when a parent moves); its layer is the object's.
// A collider belongs to the nearest live Rigidbody or CharacterController on its object or above
// it; one that belongs to neither is static. The PhysicsWorld system must exist when a collider
// is enabled (add it before loading scenes with colliders); without it the collider logs one
// error and takes no part in physics.
class Collider : public Component {
public:
    // Trigger colliders report enter/stay/exit to the components of both objects and push nothing.
    bool isTrigger = false;
    // Offset of the shape's centre from the object's origin, in the object's local space.
    Vec3 center{0, 0, 0};

    // The body this collider moves with, or null (static, or moved by a capsule mover).
    Rigidbody* AttachedRigidbody() const;
    // The capsule mover this collider moves with, or null.
    CharacterController* AttachedMover() const;
    int Layer() const;

    void Fields(FieldVisitor& f) override;
    void Enabled() override;
    void Disabled() override;

    // The engine's private state; null while the collider is not in the world.
    physics_detail::ColliderRecord* Record() const { return record_; }

protected:
    // Trigger colliders of this kind are never part of a body's simulated compound (2D boxes).
    virtual bool IsSimulated() const { return true; }

private:
    friend class PhysicsWorld;
    friend struct physics_detail::ColliderRecord;
    friend class physics_detail::World;
    physics_detail::ColliderRecord* record_ = nullptr;
    ReportOnce reports_;
};

} // namespace engine
