#pragma once
#include "engine/core/EngineModule.h"

// The slicing module: the mesh slicer, slice rigs and Sliceable.
namespace engine::slicing {

// Sliceable.
void Register(ComponentRegistry& registry);
// The SliceSystem (Late 150).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"slicing", &Register, &AddSystems}; }

} // namespace engine::slicing
