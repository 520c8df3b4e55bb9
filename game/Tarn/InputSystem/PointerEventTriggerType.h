#pragma once
#include <array>
#include <cstdint>

namespace Tarn::InputSystem {

// The kinds of pointer event, with fixed values (8 to 11 are not assigned).
enum class PointerEventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

// Every value, in ascending numeric order. Adding a value to the enumeration means adding it here,
// so that every type keeps its routing entry.
inline constexpr std::array<PointerEventTriggerType, 11> AllPointerEventTriggerTypes = {
    PointerEventTriggerType::PointerEnter,
    PointerEventTriggerType::PointerExit,
    PointerEventTriggerType::PointerDown,
    PointerEventTriggerType::PointerUp,
    PointerEventTriggerType::PointerClick,
    PointerEventTriggerType::Drag,
    PointerEventTriggerType::Drop,
    PointerEventTriggerType::Scroll,
    PointerEventTriggerType::InitializePotentialDrag,
    PointerEventTriggerType::BeginDrag,
    PointerEventTriggerType::EndDrag,
};

} // namespace Tarn::InputSystem
