#pragma once
#include "engine/core/EngineModule.h"

// The platform module: input, the screen, the platform backend (window or headless) and the platform pieces (the Java bridge, analytics, ads).
namespace engine::platform {

// Nothing to register by name.
void Register(ComponentRegistry& registry);
// Input, the Java bridge, the Screen at the settings' screen size and the Platform system with a headless backend of that size (the program swaps in a window backend).
void AddSystems(Engine& engine);
inline EngineModule Module() { return {"platform", &Register, &AddSystems}; }

} // namespace engine::platform
