/*
 * Writes the run's money into a label whenever LevelController reports a change, starting with the
 * amount held when the component starts.
 */
#include "Runtime/IntefaceSystem/ScoreController.h"

#include <string>

#include "Game/LevelController.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::IntefaceSystem {

void ScoreController::Fields(engine::FieldVisitor& f) { f("scoreValue", scoreValue); }

void ScoreController::Validate(engine::ValidationContext& context) {
    if (!scoreValue) context.Error("scoreValue", "no label set");
}

void ScoreController::Started() {
    auto* controller = LevelController::Instance();
    if (!controller) return;
    controller->onMoneyChanged.Add(this, &ScoreController::MoneyChangedHandler);
    // The event reports changes, so the present amount is written by hand; otherwise the label
    // would keep its authored text until the first change.
    MoneyChangedHandler(controller->Money());
}

void ScoreController::MoneyChangedHandler(int32_t money) {
    if (auto* label = scoreValue.Get()) label->SetText(std::to_string(money));
}

} // namespace Bladeway::Runtime::IntefaceSystem
