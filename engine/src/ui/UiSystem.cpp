/*
 * Passes pending pointer events to the active event system, and typed text and editing keys to the
 * input field it has selected. The raycasters and the event system are searched for among the
 * engine's objects on each call and not cached, so enabling or disabling one takes effect at the
 * next call.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"

namespace engine {

void UiSystem::Run(FramePhase, float) {
    Input* input = Engine::Current().GetSystem<Input>();
    if (!input) return;
    auto events = input->TakePointerEvents();
    std::string typed = input->TakeText();
    // Most frames have no input at all: then nothing is looked up.
    if (events.empty() && typed.empty() && !input->WentDown(Key::Backspace) && !input->WentDown(Key::Return)) return;
    EventSystem* es = CurrentEventSystem();
    if (!es) return;
    // Pointer events go first and the selection is read afterwards, so text from the same frame
    // follows a selection they change.
    if (!events.empty()) es->Process(events, input->Screen());
    // Keys and typed text go to the focused input field.
    if (SceneObject* selected = es->CurrentSelectedGameObject()) {
        if (auto* field = selected->GetComponent<InputField>(); field && field->IsFocused()) {
            // Text goes in before the keys, so a Return in the same frame acts on the field with
            // that text added.
            if (!typed.empty()) field->AppendTyped(typed);
            for (Key k : {Key::Backspace, Key::Return})
                if (input->WentDown(k)) field->KeyPressed(k);
        }
    }
}

std::vector<Raycaster*> UiSystem::Raycasters() {
    std::vector<Raycaster*> out;
    for (auto* r : Engine::Current().FindObjectsOfType<Raycaster>())
        if (r->IsActiveAndEnabled()) out.push_back(r);
    return out;
}

EventSystem* UiSystem::CurrentEventSystem() {
    for (auto* e : Engine::Current().FindObjectsOfType<EventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

} // namespace engine
