/*
 * Turns pointer events into the runner's steering value. The handlers follow a single finger, held
 * in eventData from press to release, and write input as it drags; PhysicsTick brings input back
 * to zero once no finger is held. Readers get the clamped value through Input().
 */
#include "Runtime/CharacterSystem/CharacterInput.h"

#include <algorithm>

#include "Tarn/InputSystem/InputManager.h"
#include "engine/core/Time.h"
#include "engine/io/ValidationContext.h"
#include "engine/platform/Screen.h"

namespace Bladeway::Runtime::CharacterSystem {

using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventRecord;
using Tarn::InputSystem::PointerEventTriggerType;

float CharacterInput::Input() const {
    const float bound = std::max(angleThreshold, 0.0f); // a negative bound would make the clamp undefined
    return std::clamp(input, -bound, bound);
}

void CharacterInput::Created() {
    // The inverse of half the width: on a 1080 pixel wide screen, a 90 pixel drag to the right at
    // sensetivity 3 gives 90 / 540 * 3 = 0.5.
    oneDivScreenWidth = 1.0f / (static_cast<float>(engine::Screen::Width()) * 0.5f);
    if (InputManager* manager = InputManager::Instance()) {
        (*manager)[PointerEventTriggerType::PointerDown].callback.Add(this, &CharacterInput::PointerDownHandler);
        (*manager)[PointerEventTriggerType::PointerUp].callback.Add(this, &CharacterInput::PointerUpHandler);
        (*manager)[PointerEventTriggerType::Drag].callback.Add(this, &CharacterInput::DragHandler);
    }
}

void CharacterInput::Destroyed() {
    if (InputManager* manager = InputManager::Instance()) {
        (*manager)[PointerEventTriggerType::PointerDown].callback.Remove(this, &CharacterInput::PointerDownHandler);
        (*manager)[PointerEventTriggerType::PointerUp].callback.Remove(this, &CharacterInput::PointerUpHandler);
        (*manager)[PointerEventTriggerType::Drag].callback.Remove(this, &CharacterInput::DragHandler);
    }
}

// The press leaves input as it is, so a value still returning to zero is held until the first drag
// overwrites it.
void CharacterInput::PointerDownHandler(const PointerEventRecord& e) {
    if (eventData) return;
    eventData = e;
    position = e.position;
}

void CharacterInput::PointerUpHandler(const PointerEventRecord& e) {
    if (eventData && eventData->pointerId == e.pointerId) eventData.reset();
}

void CharacterInput::DragHandler(const PointerEventRecord& e) {
    if (!eventData || eventData->pointerId != e.pointerId) return;
    eventData = e;
    input = (e.position.x - position.x) * oneDivScreenWidth * sensetivity;
}

// Starts from the clamped value, so a raw 2.0 under a threshold of 0.5 returns from 0.5 without a
// delay. With gravity 1 and a 0.02 s step, 0.5 becomes 0.48.
void CharacterInput::PhysicsTick(float /*dt*/) {
    if (eventData) return;
    const float v = Input();
    if (v == 0.0f) return;
    const float s = v > 0 ? 1.0f : -1.0f;
    const float next = v - s * gravity * engine::Time::FixedDeltaTime();
    // Clamping between zero and v stops the last step from overshooting to the other side, which
    // would make the value flip sign around zero.
    input = s > 0 ? std::clamp(next, 0.0f, v) : std::clamp(next, v, 0.0f);
}

void CharacterInput::Fields(engine::FieldVisitor& f) {
    f("angleThreshold", angleThreshold);
    f("sensetivity", sensetivity);
    f("gravity", gravity);
}

void CharacterInput::Validate(engine::ValidationContext& context) {
    if (angleThreshold < 0) context.Error("angleThreshold", "must be >= 0");
    if (gravity < 0) context.Error("gravity", "must be >= 0");
}

} // namespace Bladeway::Runtime::CharacterSystem
