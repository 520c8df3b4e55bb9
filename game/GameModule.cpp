#include "GameModule.h"

#include "Common/GameServices.h"
#include "RegisterComponents.h"
#include "RegisterPluginStandIns.h"
#include "engine/core/Engine.h"

namespace {

void RegisterGame(engine::ComponentRegistry&) {
    RegisterGameTypes();
    RegisterPluginStandIns();
}

void AddGameSystems(engine::Engine& engine) { engine.AddSystem<GameServices>(); }

} // namespace

engine::EngineModule GameModule() { return {"game", &RegisterGame, &AddGameSystems}; }
