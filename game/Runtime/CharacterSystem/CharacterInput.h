#pragma once
#include <optional>
#include <string_view>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"

namespace Bladeway::Runtime::CharacterSystem {

// One finger on the input surface as a signed steering value: the finger's horizontal distance
// from where it was pressed, in half screen widths times sensetivity, read clamped to
// ±angleThreshold (positive steers right). Like a joystick anchored at the press point: a finger
// held still keeps the value. After release the value returns to zero at `gravity` units a second
// without crossing it. A second finger is ignored while the first is down.
//
// | event                      | pressed before | effect                                    |
// |----------------------------|----------------|-------------------------------------------|
// | down (any finger)          | no             | that finger becomes the press; position set |
// | down (another finger)      | yes            | ignored                                   |
// | drag / up of the press     | yes            | input from the press point / press ends   |
// | drag / up of another finger| either         | ignored                                   |
class CharacterInput final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CharacterInput";
    float angleThreshold = 0.5f;
    float sensetivity = 3.0f;
    float gravity = 0.001f;

    // The steering value read by the runner: input clamped to ±angleThreshold.
    float Input() const;
    void SetInput(float value) { input = value; }
    bool IsPressed() const { return eventData.has_value(); }
    float RawInput() const { return input; }

    void PointerDownHandler(const Tarn::InputSystem::PointerEventRecord& e);
    void PointerUpHandler(const Tarn::InputSystem::PointerEventRecord& e);
    void DragHandler(const Tarn::InputSystem::PointerEventRecord& e);

    void Created() override;
    void PhysicsTick(float dt) override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Vec2 position{0, 0};
    std::optional<Tarn::InputSystem::PointerEventRecord> eventData;
    float oneDivScreenWidth = 0;
    float input = 0;
};

} // namespace Bladeway::Runtime::CharacterSystem
