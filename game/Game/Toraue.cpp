/*
 * Turns pointer clicks on an object into changes of a rigid body's spin, told apart by the click's
 * pointer id.
 */
#include "Game/Toraue.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEventData.h"

void Toraue::Fields(engine::FieldVisitor& f) {
    f("torque", torque);
    f("body", body);
}

void Toraue::Validate(engine::ValidationContext& context) {
    if (!body) context.Error("body", "no rigid body set; clicks on the prop spin nothing");
}

void Toraue::OnPointerClick(engine::PointerEventData& eventData) {
    auto* rb = body.Get();
    if (!rb) return;
    // Zeroing the velocity ends the spin outright, whereas each left click adds to whatever spin
    // there is.
    if (eventData.pointerId == engine::kMouseRight) rb->SetAngularVelocity(engine::Vec3(0));
    else if (eventData.pointerId == engine::kMouseLeft) rb->AddTorque(torque);
}
