#pragma once
#include "engine/core/EngineModule.h"

// The tween module: tweens, sequences and eases.
namespace engine::tween {

// Nothing to register by name.
void Register(ComponentRegistry& registry);
// The TweenSystem (Late 100).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"tween", &Register, &AddSystems}; }

} // namespace engine::tween
