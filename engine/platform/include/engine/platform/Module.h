#pragma once
#include "engine/core/EngineModule.h"

// The platform module: input, the screen, the platform backend (window or headless) and the platform pieces (the Java bridge, analytics, ads).
namespace engine::platform {

// Nothing to register by name.
void Register(ComponentRegistry& registry);
// Input, the Java bridge (with the plug-in classes registered by then), the Screen at the settings'
// screen size, the Platform system with a headless backend of that size (the program swaps in a
// window backend), the ad mediation service and the analytics service.
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"platform", &Register, &AddSystems}; }

} // namespace engine::platform
