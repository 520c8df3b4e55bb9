/*
 * Connects the camera rig to an engine: one function makes its component types creatable by name,
 * the other adds the system that updates them.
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
    // Scene files refer to types by these strings, so changing one breaks content that uses it.
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<Transposer>("Transposer");
    registry.Register<TrackedDolly>("TrackedDolly");
    registry.Register<Composer>("Composer");
    registry.Register<HardLookAt>("HardLookAt");
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<CameraPath>("CameraPath");
    registry.Register<PathCart>("PathCart");
}

// Without this system CameraRigSystem::Current() returns null and carts, cameras and brains go
// without their rig update.
void AddSystems(Engine& engine) { engine.AddSystem<CameraRigSystem>(); }

} // namespace engine::camerarig
