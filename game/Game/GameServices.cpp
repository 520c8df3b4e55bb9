/*
 * Looks the services up among the current engine's systems and adds them when absent.
 */
#include "Game/GameServices.h"

#include "engine/core/Engine.h"

GameServices& GameServices::Current() {
    engine::Engine& e = engine::Engine::Current();
    if (auto* s = e.GetSystem<GameServices>()) return *s;
    return e.AddSystem<GameServices>();
}
