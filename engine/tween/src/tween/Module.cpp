/*
 * Registers no components and adds a TweenSystem to the engine it is given.
 */
#include "engine/tween/Module.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

void Register(ComponentRegistry&) {}

void AddSystems(Engine& engine) { engine.AddSystem<TweenSystem>(); }

} // namespace engine::tween
