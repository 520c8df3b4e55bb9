#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a click flips isOn and raises onValueChanged(isOn); the graphic (a check
// mark) is shown only while on.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view RegisteredName = "Toggle";
    bool isOn = true;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void Started() override;
    void Fields(FieldVisitor& f) override;

private:
    void ShowGraphic();
};

} // namespace engine
