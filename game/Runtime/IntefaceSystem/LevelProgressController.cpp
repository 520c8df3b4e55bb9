/*
 * Keeps the bar's width in step with the runner's position along the course. Started subscribes to
 * LevelController's spawn event and also takes up a level that is already there, so it does not
 * matter which comes first. Each spawn replaces the held runner and redraws at once; after that
 * the physics step redraws from the same runner.
 */
#include "Runtime/IntefaceSystem/LevelProgressController.h"

#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/LevelSystem/Level.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/ui/RectTransform.h"

namespace Bladeway::Runtime::IntefaceSystem {

Bladeway::Runtime::CharacterSystem::Character* LevelProgressController::Character() const { return character.Get(); }

void LevelProgressController::Fields(engine::FieldVisitor& f) {
    f("progresValue", progresValue);
    f("maxWidth", maxWidth);
    f("minWidth", minWidth);
}

void LevelProgressController::Validate(engine::ValidationContext& context) {
    if (!progresValue) context.Error("progresValue", "no bar image set");
}

void LevelProgressController::Started() {
    auto* controller = LevelController::Instance();
    if (!controller) return;
    controller->onSpawnLevel.Add(this, &LevelProgressController::SpawnLevelHandler);
    if (auto* level = controller->Level()) SpawnLevelHandler(*level);
}

void LevelProgressController::SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level) {
    character = engine::Ref<Bladeway::Runtime::CharacterSystem::Character>(level.Character());
    UpdateBar();
}

void LevelProgressController::PhysicsTick(float) {
    if (character) UpdateBar();
}

void LevelProgressController::UpdateBar() {
    const auto* runner = character.Get();
    auto* image = progresValue.Get();
    auto* rect = image ? image->GetRectTransform() : nullptr;
    if (!runner || !rect) return;
    // Starting from the current sizeDelta keeps y as it is when the value is written back. With
    // widths 0 and 100, a position of 0.25 gives x = 25.
    size = rect->sizeDelta;
    size.x = engine::Lerp(minWidth, maxWidth, runner->CurrentPosition01());
    rect->sizeDelta = size;
}

} // namespace Bladeway::Runtime::IntefaceSystem
