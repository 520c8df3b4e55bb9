#pragma once
#include "engine/core/EngineModule.h"

// The geometry module: meshes, their sub-meshes and bone weights, bounds and rays, as plain data
// on the CPU side, and the reader of mesh files.
namespace engine::geometry {

// The loader of mesh files ("mesh.json").
void Register(ComponentRegistry& registry);
// Adds no system.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"geometry", &Register, &AddSystems}; }

} // namespace engine::geometry
