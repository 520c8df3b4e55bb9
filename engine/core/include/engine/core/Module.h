#pragma once
#include "engine/core/EngineModule.h"

// The core module: objects, components, scenes, time, random streams and routines. It registers
// nothing and adds no system (the engine itself runs the frame); it is listed so an assembly names
// every module it builds on.
namespace engine::core {

inline void Register(ComponentRegistry&) {}
inline void AddSystems(Engine&) {}
inline EngineModule Module() { return {"core", &Register, &AddSystems}; }

} // namespace engine::core
