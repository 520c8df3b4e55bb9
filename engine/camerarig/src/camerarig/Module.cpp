/*
 * Connects the camera rig to an engine: Register makes its component types known, and AddSystems
 * installs the system that updates them.
 */
#include "engine/camerarig/Module.h"

#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/CameraPath.h"
#include "engine/camerarig/CameraRigSystem.h"
#include "engine/camerarig/Composer.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/TrackedDolly.h"
#include "engine/camerarig/Transposer.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine::camerarig {

void Register(ComponentRegistry& registry) {
    registry
        .Register<VirtualCamera, Transposer, TrackedDolly, Composer, HardLookAt, CameraBrain, CameraPath, PathCart>();
}

// Virtual cameras, brains and carts look this system up when they are enabled, so it belongs in
// the engine before they are.
void AddSystems(Engine& engine) { engine.AddSystem<CameraRigSystem>(); }

} // namespace engine::camerarig
