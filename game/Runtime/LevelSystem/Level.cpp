#include "Runtime/LevelSystem/Level.h"

#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Bladeway::Runtime::LevelSystem {

void Level::Created() {
    if (auto* controller = LevelController::Instance()) controller->RegisterLevel(*this);
    else engine::Log::Error("Level '" + Owner().Path() + "': no LevelController to register with");
}

Bladeway::Runtime::CharacterSystem::Character* Level::Character() const { return characterController.Get(); }

void Level::Fields(engine::FieldVisitor& f) {
    f("startPosition", startPosition);
    f("finishPosition", finishPosition);
    f("characterController", characterController);
    f("bossCutscene", bossCutscene);
    f("qteDuration", qteDuration);
    f("minQtePoints", minQtePoints);
    f("maxQtePoints", maxQtePoints);
    f("qteVibratePattern", qteVibratePattern);
    f("qteDelay", qteDelay);
}

void Level::Validate(engine::ValidationContext& context) {
    if (!(qteDuration > 0)) context.Error("qteDuration", "must be > 0");
    if (startPosition == finishPosition) context.Error("finishPosition", "must differ from startPosition");
}

} // namespace Bladeway::Runtime::LevelSystem
