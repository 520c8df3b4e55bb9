#pragma once
#include "engine/core/EngineModule.h"

// The slicing module: the mesh slicer, slice rigs and Sliceable.
namespace engine::slicing {

// Sliceable.
void Register(ComponentRegistry& registry);
// Nothing at assembly: the SliceSystem joins at the first slice, so its first turn comes in the frame after it.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"slicing", &Register, &AddSystems}; }

} // namespace engine::slicing
