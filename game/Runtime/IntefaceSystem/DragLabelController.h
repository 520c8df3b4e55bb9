#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Bladeway::Runtime::IntefaceSystem {

// The finger hint of the start window: slides the finger from minPosition to maxPosition in the
// first half of loopDuration and back in the second, only while the start window is shown. It
// finds the Window_Menu among its parent objects when created and follows its onShow, so it
// restarts from minPosition every time the window shows again.
class DragLabelController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "DragLabelController";
    engine::Ref<engine::RectTransform> finger;
    float loopDuration = 1.0f;
    engine::Vec2 minPosition{0, 0};
    engine::Vec2 maxPosition{0, 0};

    // Places the finger at lerp(minPosition, maxPosition, progress) (progress clamped to 0..1).
    void Evaluate(float progress);
    void WindowShowHandler(bool show);

    // Seconds into the current back-and-forth.
    float Time() const { return time; }

    void Created() override;
    void Enabled() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    float time = 0;
    float halfLoop = 0;
    float oneDiv = 0;
};

} // namespace Bladeway::Runtime::IntefaceSystem
