#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Bladeway::Runtime::IntefaceSystem {

// The money label of the in-run display: the run's money from LevelController, written as plain
// decimal digits (a leading minus for negative values, no grouping) on every change.
class ScoreController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "ScoreController";
    engine::Ref<engine::Text> scoreValue;

    void MoneyChangedHandler(int32_t money);

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Bladeway::Runtime::IntefaceSystem
