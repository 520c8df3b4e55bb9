#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/PointerHandlers.h"

// A prop spun by mouse clicks on its object: the left button adds `torque` to `body`, the right
// button stops its spin; touches and the middle button do nothing.
class Toraue final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view RegisteredName = "Toraue";
    engine::Vec3 torque{0, 0, 0};
    engine::Ref<engine::Rigidbody> body;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};
