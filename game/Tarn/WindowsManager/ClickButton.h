#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarn::WindowsManager {

// A window's button: its click event, raised when the pointer system reports a click on it (or
// when a bot presses it).
class ClickButton final : public engine::Component {
public:
    engine::Event<> onClick;
    void Click() {
        if (IsActiveAndEnabled() && Owner().ActiveInHierarchy() && onClick.HasListeners()) onClick.Raise();
    }
};

} // namespace Tarn::WindowsManager
