#pragma once
#include "engine/core/EngineModule.h"

// The camera rig module: virtual cameras, their bodies and aims, paths and carts, and the brain that blends them.
namespace engine::camerarig {

// The camera rig component types.
void Register(ComponentRegistry& registry);
// The CameraRigSystem (Late 400).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"camerarig", &Register, &AddSystems}; }

} // namespace engine::camerarig
