#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Base of the interactive elements (buttons, toggles, input fields): can be switched off, and
// tints its target graphic by state (normal, highlighted under a mouse, pressed, disabled).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic; // the graphic on the same object when unset
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const; // interactable and not inside a non-interactable canvas group
    void SetInteractable(bool on);
    State CurrentState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& f) override;

protected:
    void ApplyTint();

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace engine
