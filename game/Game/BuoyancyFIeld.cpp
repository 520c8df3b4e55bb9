/*
 * Pushes bodies inside a trigger with exponentially growing strength, using one _time for all of
 * them.
 */
#include "Game/BuoyancyFIeld.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void BuoyancyFIeld::Fields(engine::FieldVisitor& f) {
    f("_buoyancyForce", _buoyancyForce);
    f("_time", _time);
    f("_buoyancyVector", _buoyancyVector);
}

void BuoyancyFIeld::Push(engine::Collider& other) {
    // Advances before the body check, so colliders without a rigidbody count too.
    _time += engine::Time::FixedDeltaTime() / 3.0f;
    auto* body = other.AttachedRigidbody();
    if (!body) return;
    // Downward gravity is negative, so subtracting it adds lift: force 10 and gravity.y -10 give
    // 20.
    const float lift = std::fabs(std::exp(_time)) * (_buoyancyForce - engine::Physics::Gravity().y);
    body->AddForce(_buoyancyVector * lift, engine::ForceMode::Acceleration);
}

void BuoyancyFIeld::TriggerExited(engine::Collider& other) {
    _time = 0.1f;
    if (auto* body = other.AttachedRigidbody()) body->SetVelocity(body->Velocity() / 3.0f);
}
