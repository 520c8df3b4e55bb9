#pragma once
#include "engine/core/EngineModule.h"

// The render module: cameras, lights, mesh renderers, materials, textures, particles and trails.
namespace engine::render {

// The render component types, Material and Sprite assets, and the png loader.
void Register(ComponentRegistry& registry);
// The Renderer (it draws once a graphics backend is attached).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"render", &Register, &AddSystems}; }

} // namespace engine::render
