// The physics components: fields, lifecycle and the calls that reach the world.
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

namespace engine {
namespace {

// The world a collider or body joins; without one it is told once that it takes no part.
PhysicsWorld* WorldFor(Component& c, ReportOnce& reports) {
    Engine* e = Engine::TryCurrent();
    PhysicsWorld* w = e ? e->FindSystem<PhysicsWorld>() : nullptr;
    if (!w)
        reports.Error(c,
                      "there is no PhysicsWorld system; assemble the engine with the physics module before loading "
                      "scenes with colliders (this one takes no part in physics)",
                      "world");
    return w;
}

// The quiet lookup, used when leaving the world and when moving: a missing PhysicsWorld gives null
// and no report, since WorldFor already reported it on enabling.
PhysicsWorld* ExistingWorld() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

// False if any component is NaN or infinite.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Fmt(const Vec3& v) {
    // %g prints at most six significant digits, so a float takes at most 12 characters
    // (-1.17549e-38) and three with their punctuation fit easily.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Designer data is judged once, at load: a length that is not > 0 is one error naming the file,
// the object and the field, and falls back to the smallest length the world builds, so the world
// takes the corrected definition without a word.
bool SizeOk(float v) { return std::isfinite(v) && v >= physics_detail::kMinSize; }
// NaN, infinity, negatives and anything below kMinSize all become kMinSize.
float SizeOr(float v) { return SizeOk(v) ? v : physics_detail::kMinSize; }

// The floor is kMinSize rather than zero, so a positive value smaller than that is also reported
// and raised.
void ValidateLength(ValidationContext& context, const char* field, float& value) {
    if (SizeOk(value)) return;
    context.Error(field, Fmt(value) + " must be > 0; clamped to " + Fmt(physics_detail::kMinSize));
    value = physics_detail::kMinSize;
}

// Unlike a radius, a height of exactly 0 is accepted; negative, NaN and infinite heights become 0.
void ValidateHeight(ValidationContext& context, float& height) {
    if (std::isfinite(height) && height >= 0) return;
    context.Error("height", Fmt(height) + " must be >= 0; using 0");
    height = 0;
}

} // namespace

// ---- colliders ----

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger);
    f("center", center);
}

void Collider::Enabled() {
    if (PhysicsWorld* w = WorldFor(*this, reports_)) w->Internal().AddCollider(*this);
}

// Without a record the collider never joined a world or has already left it, so a second call does
// nothing. The pointer is cleared even when the world is already gone, so it cannot dangle.
void Collider::Disabled() {
    if (!record_) return;
    if (PhysicsWorld* w = ExistingWorld()) w->Internal().RemoveCollider(*this);
    record_ = nullptr;
}

int Collider::Layer() const { return Owner().Layer(); }

// Walks from the collider's own object to the root, and the nearest active body or mover decides.
// With a controller on the parent and a body on the grandparent the result is null, because the
// controller is met first. A controller is itself a collider but never part of a body.
Rigidbody* Collider::AttachedRigidbody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
        if (auto* cc = o->GetComponent<CharacterController>(); cc && cc->IsActiveAndEnabled()) return nullptr;
    }
    return nullptr;
}

// The same walk as AttachedRigidbody with the answers swapped. Both must test the body before the
// controller on each object, so that at most one of the two returns non-null for a collider.
CharacterController* Collider::AttachedMover() const {
    if (auto* self = dynamic_cast<const CharacterController*>(this)) return const_cast<CharacterController*>(self);
    for (SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return nullptr;
        if (auto* cc = o->GetComponent<CharacterController>(); cc && cc->IsActiveAndEnabled()) return cc;
    }
    return nullptr;
}

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("size", size);
}

void BoxCollider::Validate(ValidationContext& context) {
    if (SizeOk(size.x) && SizeOk(size.y) && SizeOk(size.z)) return;
    const Vec3 clamped(SizeOr(size.x), SizeOr(size.y), SizeOr(size.z));
    // The message is built before size is overwritten, so it shows the authored value. Axes are
    // clamped one by one: (2, 0, 1) keeps its 2 and 1, and only y changes.
    context.Error("size", Fmt(size) + " must be > 0 on every axis; clamped to " + Fmt(clamped));
    size = clamped;
}

void SphereCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("radius", radius);
}

void SphereCollider::Validate(ValidationContext& context) { ValidateLength(context, "radius", radius); }

void CapsuleCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("radius", radius);
    f("height", height);
    f("direction", direction);
}

void CapsuleCollider::Validate(ValidationContext& context) {
    ValidateLength(context, "radius", radius);
    ValidateHeight(context, height);
    if (direction < 0 || direction > 2) {
        context.Error("direction", std::to_string(direction) + " must be 0 (X), 1 (Y) or 2 (Z); using 1");
        direction = 1;
    }
}

void MeshCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("mesh", mesh);
}

// Visits isTrigger itself instead of calling Collider::Fields, so the position is read as offset
// and center is not a field here.
void BoxCollider2D::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger);
    f("size", size);
    f("offset", offset);
}

void BoxCollider2D::Validate(ValidationContext& context) {
    if (SizeOk(size.x) && SizeOk(size.y)) return;
    const Vec2 clamped(SizeOr(size.x), SizeOr(size.y));
    context.Error("size", "(" + Fmt(size.x) + ", " + Fmt(size.y) + ") must be > 0; clamped to (" + Fmt(clamped.x) +
                              ", " + Fmt(clamped.y) + ")");
    size = clamped;
}

// ---- the mover ----

void CharacterController::Fields(FieldVisitor& f) {
    f("radius", radius);
    f("height", height);
    f("center", center);
    f("slopeLimit", slopeLimit);
    f("stepOffset", stepOffset);
    f("skinWidth", skinWidth);
}

// Only the two lengths are corrected here. The mover limits slopeLimit to 0..90 degrees and raises
// a negative skinWidth to 0 each time it moves.
void CharacterController::Validate(ValidationContext& context) {
    ValidateLength(context, "radius", radius);
    ValidateHeight(context, height);
}

// Moves the object's transform at once, not at the next step. None is returned when the mover is
// not in a world, but also when a move touched nothing.
uint32_t CharacterController::Move(const Vec3& displacement) {
    PhysicsWorld* w = ExistingWorld();
    if (!w || !Record()) return CollisionFlags::None;
    return w->Internal().MoveMover(*this, displacement);
}

// ---- bodies ----

void Rigidbody::Fields(FieldVisitor& f) {
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("constraints", constraints);
}

void Rigidbody::Validate(ValidationContext& context) {
    // Mass is not judged on a kinematic body, so any value is kept there.
    if (isKinematic || SizeOk(mass)) return;
    context.Error("mass", Fmt(mass) + " must be > 0 on a dynamic body; clamped to " + Fmt(physics_detail::kMinSize));
    mass = physics_detail::kMinSize;
}

void Rigidbody::Enabled() {
    if (PhysicsWorld* w = WorldFor(*this, reports_)) w->Internal().AddBody(*this);
}

void Rigidbody::Disabled() {
    if (!record_) return;
    if (PhysicsWorld* w = ExistingWorld()) w->Internal().RemoveBody(*this);
    record_ = nullptr;
}

namespace {
// Returns false for a vector with a NaN or infinite component, and callers must then leave before
// touching Bullet, where one NaN would spread into the body's pose.
bool CheckVector(const Rigidbody& b, const char* what, const Vec3& v) {
    return BW_VERIFY(Finite(v), b, std::string(what) + " " + Fmt(v) + " is not a number; ignored. Pass a finite one");
}
} // namespace

Vec3 Rigidbody::Velocity() const {
    // Before the body joins the world, the getter returns the pending value, so a velocity that
    // was just set reads back.
    return record_ ? physics_detail::ToGlm(record_->rb->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!CheckVector(*this, "velocity", v)) return;
    if (!record_) {
        pendingVelocity_ = v;
        return;
    }
    if (record_->kinematic) return;
    btRigidBody& rb = *record_->rb;
    // Setting a velocity in Bullet does not apply the axis factors, so they are multiplied in
    // here: (3, 5, 0) with factor (1, 0, 1) becomes (3, 0, 0).
    rb.setLinearVelocity(physics_detail::ToBt(v) * rb.getLinearFactor());
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    rb.activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return record_ ? physics_detail::ToGlm(record_->rb->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!CheckVector(*this, "angular velocity", w)) return;
    if (!record_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (record_->kinematic) return;
    btRigidBody& rb = *record_->rb;
    rb.setAngularVelocity(physics_detail::ToBt(w) * rb.getAngularFactor());
    rb.activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Unlike a velocity, a force given before the body has a record is dropped, not kept for
    // later.
    if (!CheckVector(*this, "force", force) || !record_ || record_->kinematic) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 f = physics_detail::ToBt(force);
    // Force and Impulse depend on mass: an impulse of 10 on a 2 kg body adds 5 to its speed.
    // Acceleration and VelocityChange do not; the first is summed on the record for the coming
    // step, the second is added directly and so needs the factor by hand.
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    case ForceMode::Acceleration: record_->pendingAcceleration += force; break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!CheckVector(*this, "torque", torque) || !record_ || record_->kinematic) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 t = physics_detail::ToBt(torque);
    // As in AddForce, with the inertia in place of the mass: Force and Impulse turn a body less
    // about an axis with more inertia, while the other two modes ignore it.
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: record_->pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

Vec3 Rigidbody::Position() const { return Owner().Position(); }
// A body outside the world counts as not sleeping.
bool Rigidbody::IsSleeping() const { return record_ && !record_->rb->isActive(); }
void Rigidbody::WakeUp() {
    if (record_) record_->rb->activate(true);
}

} // namespace engine
