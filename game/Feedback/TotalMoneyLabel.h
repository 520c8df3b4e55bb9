#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Feedback {

// The player's total money on a window (the start window, before the run): written as plain
// digits every time the window above it shows. It finds the window among its parents when
// created; without one it logs one error naming its object and shows nothing.
class TotalMoneyLabel final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "TotalMoneyLabel";
    engine::Ref<engine::Text> label;

    void WindowShowHandler(bool show);

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Feedback
