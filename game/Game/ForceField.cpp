#include "Game/ForceField.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void ForceField::Fields(engine::FieldVisitor& f) { f("_force", _force); }

void ForceField::Started() { _transform = &Owner(); }

void ForceField::Pull(engine::Collider& other) {
    auto* body = other.AttachedRigidbody();
    if (!body) return;
    // A body may enter before this field's first frame: its own object is the transform then too.
    const engine::SceneObject& field = _transform ? *_transform.Get() : Owner();
    const engine::Vec3 d = field.Position() - other.Owner().Position();
    const engine::Vec3 pull(d.x, 0, d.z);
    body->SetVelocity(engine::Vec3(0, body->Velocity().y, 0));
    body->AddForce(pull * _force * engine::Time::FixedDeltaTime(), engine::ForceMode::Impulse);
}
