#pragma once
#include <string_view>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Records the last drag of the input surface: its movement since the event before and the
// pointer's screen position. Subscribes to InputManager's drag route before its first frame.
class Drag final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Drag";
    engine::Vec2 delta{0, 0};
    engine::Vec2 position{0, 0};

    void OnDrag(const Tarn::InputSystem::PointerEventRecord& record);
    void Started() override;
    void Destroyed() override;
};
