#pragma once
#include "engine/core/EngineModule.h"

// The physics module: colliders, rigidbodies, the character mover, queries and triggers.
namespace engine::physics {

// The physics component types.
void Register(ComponentRegistry& registry);
// The PhysicsWorld (the fixed step).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"physics", &Register, &AddSystems}; }

} // namespace engine::physics
