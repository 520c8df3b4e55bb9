#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: raises onClick when clicked (pressed and released on it without a drag) while
// interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view RegisteredName = "Button";
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code, as a click by the pointer would (only while interactable).
    void Press();
};

} // namespace engine
