/*
 * Creates the tween system in an engine up front; no components are registered.
 */
#include "engine/tween/Module.h"

#include "engine/tween/TweenSystem.h"

namespace engine::tween {

void Register(ComponentRegistry&) {}

void AddSystems(Engine& engine) { TweenSystem::Of(engine); }

} // namespace engine::tween
