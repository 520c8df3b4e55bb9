/*
 * Builds one route per pointer event type and hooks each into the trigger, so an event passes from
 * trigger entry to route to that route's subscribers.
 */
#include "Tarn/InputSystem/InputManager.h"

#include "engine/core/Log.h"
#include "engine/io/ValidationContext.h"

namespace Tarn::InputSystem {

void InputManager::Validate(engine::ValidationContext& context) {
    if (!eventTrigger) context.Error("eventTrigger", "no PointerEventTrigger set; taps would reach nobody");
}

void InputManager::Created() {
    if (!RegisterInstance()) return;
    PointerEventTrigger* trigger = eventTrigger.Get();
    if (trigger) trigger->triggers().clear();
    for (PointerEventTriggerType type : AllPointerEventTriggerTypes) {
        auto entry = std::make_unique<Entry>();
        // This raw pointer stays valid after the move into the map below, which transfers
        // ownership without relocating the Entry. Routes are made even without a trigger, so
        // lookups by type still succeed.
        Entry* route = entry.get();
        if (trigger) {
            auto triggerEntry = std::make_shared<PointerEventTrigger::Entry>();
            triggerEntry->eventID = type;
            // Dies with this manager: a trigger that outlives it calls nothing.
            triggerEntry->callback.Add(
                route, [route](const PointerEventRecord& r) { route->Dispatch(r); }, this);
            trigger->triggers().push_back(std::move(triggerEntry));
        }
        inputTriggers[type] = std::move(entry);
    }
}

} // namespace Tarn::InputSystem
