/*
 * Tracks pointer press and hover for a control and tints its graphic to match, with the click
 * behaviour of buttons and toggles built on top. Pointer handlers change pressed_ and hovered_,
 * then call ApplyTint, which works the state out afresh from those flags and the interactable
 * check. Button and Toggle act on left clicks under that same check and tell the rest of the
 * program through their events.
 */
#include "engine/ui/Selectable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include "engine/io/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(Owner()); }

// Switching off drops a press in progress, so switching on again does not show Pressed. hovered_
// is kept, so a control still under the pointer returns as Highlighted.
void Selectable::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

// The order is the priority: with both flags set the result is Pressed, and Disabled beats either.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) g = GetComponent<Graphic>();
    if (!g) return;
    switch (CurrentState()) {
    case State::Normal: g->SetTint(normalColor); break;
    case State::Highlighted: g->SetTint(highlightedColor); break;
    case State::Pressed: g->SetTint(pressedColor); break;
    case State::Disabled: g->SetTint(disabledColor); break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // No interactable check here: a control switched off by its group during a press must still
    // let go of it.
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::Enabled() { ApplyTint(); }

// With both flags cleared an interactable control gets normalColor; disabledColor depends on
// interactability, not on the component being enabled.
void Selectable::Disabled() {
    pressed_ = false;
    hovered_ = false;
    ApplyTint();
}

void Selectable::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    // The value and graphic change before the event, so listeners already see the new state.
    isOn = on;
    ShowGraphic();
    onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

// Brings the graphic in line with the initial isOn, for which no setter has run.
void Toggle::Started() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("isOn", isOn);
    f("graphic", graphic);
}

} // namespace engine
