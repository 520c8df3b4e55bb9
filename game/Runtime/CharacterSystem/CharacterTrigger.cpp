/*
 * Reports cuttables entering a volume through onCut; what the contact leads to is up to the
 * listeners.
 */
#include "Runtime/CharacterSystem/CharacterTrigger.h"

#include "engine/io/ValidationContext.h"
#include "engine/physics/Collider.h"

namespace Bladeway::Runtime::CharacterSystem {

// The fallback makes this usable before Created has filled the field, for instance from another
// component's Created.
engine::Collider* CharacterTrigger::Collider() const {
    return collider ? collider.Get() : GetComponent<engine::Collider>();
}

void CharacterTrigger::Created() {
    if (!collider) collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void CharacterTrigger::TriggerEntered(engine::Collider& other) {
    auto* cutable = other.Owner().GetComponent<CutableSystem::ICutable>();
    if (cutable && onCut.HasListeners()) onCut.Raise(*cutable);
}

// Looks the collider up as Created does, but leaves the field unchanged.
void CharacterTrigger::Validate(engine::ValidationContext& context) {
    engine::Collider* c = collider ? collider.Get() : GetComponent<engine::Collider>();
    if (!c) context.Error("collider", "no collider on the volume's object; the volume cannot report contacts");
    else if (!c->isTrigger) context.Error("collider", "must be a trigger so cuttables pass through the volume");
}

} // namespace Bladeway::Runtime::CharacterSystem
