#pragma once
#include <cstdint>
#include <string_view>

#include "Game/PickUpAbleManager.h"
#include "Game/Temp.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Showcase {

// Reports the pick-ups of a PickUpAbleManager on a label ("PICKED 2"): the showcase's props corner.
class PickUpCounter final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "PickUpCounter";
    engine::Ref<PickUpAbleManager> manager;
    engine::Ref<engine::Text> label;

    int32_t Picked() const { return picked_; }
    void IngredientClickHandler(Temp type);

    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Show();
    int32_t picked_ = 0;
};

} // namespace Showcase
