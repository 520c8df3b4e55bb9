#include "Game/Drag.h"

#include "Tarn/InputSystem/InputManager.h"

using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventTriggerType;

void Drag::Started() {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::Drag].callback.Add(this, &Drag::OnDrag);
}

// The route outlives this component when it is destroyed alone: leave it clean.
void Drag::Destroyed() {
    if (auto* input = InputManager::Instance())
        (*input)[PointerEventTriggerType::Drag].callback.Remove(this, &Drag::OnDrag);
}

void Drag::OnDrag(const Tarn::InputSystem::PointerEventRecord& record) {
    delta = record.delta;
    position = record.position;
}
